#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Duration;
using platform::ManualClock;
using platform::RunLoop;
using platform::Timer;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    RunLoop loop{clock};
    const platform::TimePoint start = clock->now();
    std::vector<std::string> events;

    // Records the event with the loop time at which it happened, in milliseconds from the start.
    std::function<void()> record(std::string name) {
        return [this, name] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(loop.now() - start);
            events.push_back(name + "@" + std::to_string(ms.count()));
        };
    }
};

TEST_F(RunLoopTest, AdvanceFiresEverythingDueInTimeOrderAtItsOwnTime) {
    loop.after(30ms, record("c"));
    loop.after(10ms, record("a"));
    loop.after(10ms, record("b"));  // same date: scheduling order
    loop.scheduleTimer(25ms, true, record("r"));
    loop.after(61ms, record("late"));
    loop.post(record("posted"));

    loop.advance(60ms);

    EXPECT_EQ(events, (std::vector<std::string>{"posted@0", "a@10", "b@10", "r@25", "c@30", "r@50"}));
    EXPECT_EQ(loop.now() - start, Duration(60ms));
}

TEST_F(RunLoopTest, WorkCreatedByATimerRunsAtThatTimeWithinTheSameAdvance) {
    loop.after(10ms, [this] {
        loop.post(record("posted"));
        loop.after(0ms, record("now"));
        loop.after(5ms, record("chained"));
    });
    loop.advance(20ms);
    EXPECT_EQ(events, (std::vector<std::string>{"posted@10", "now@10", "chained@15"}));
}

TEST_F(RunLoopTest, FireDatePausesAndResumesATimer) {
    auto timer = loop.scheduleTimer(10s, true, record("tick"));
    loop.advance(10s);
    timer->setFireDate(Timer::distantFuture());
    loop.advance(1h);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@10000"}));

    timer->setFireDate(Timer::distantPast());
    loop.runUntilIdle();  // fires at once, then keeps its period from now
    loop.advance(10s);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@10000", "tick@3610000", "tick@3620000"}));

    timer->setFireDate(loop.now() + 3s);
    loop.advance(3s);
    EXPECT_EQ(events.back(), "tick@3623000");
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerElapsedPeriodAndDropsMissedTicks) {
    int ticks = 0;
    auto timer = loop.scheduleTimer(1s, true, [&ticks] { ++ticks; });
    loop.advance(1h);
    EXPECT_EQ(ticks, 3600);

    // The clock jumps past ten periods with nobody turning the loop: one late tick, no burst.
    clock->set(clock->now() + 10s + 500ms);
    loop.runUntilIdle();
    EXPECT_EQ(ticks, 3601);
    EXPECT_EQ(timer->fireDate() - start, Duration(1h + 11s));
}

TEST_F(RunLoopTest, InvalidateStopsATimerAndReleasesWhatItsActionHolds) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owner;
    std::shared_ptr<Timer> repeating;
    repeating = loop.scheduleTimer(1s, true, [this, owner, &repeating] {
        if (++*owner == 3) repeating->invalidate();  // from inside its own action
    });
    auto cancelled = loop.after(2s, record("cancelled"));
    cancelled->invalidate();
    owner.reset();

    loop.advance(10s);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(repeating->isValid());
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndBecomesInvalid) {
    auto timer = loop.after(1s, record("once"));
    loop.advance(5s);
    timer->setFireDate(loop.now());
    loop.advance(5s);
    EXPECT_EQ(events, (std::vector<std::string>{"once@1000"}));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, DelayPastTheClockRangeNeverFires) {
    loop.after(Duration::max(), record("never"));
    loop.advance(24h);
    EXPECT_TRUE(events.empty());
}

// A task and a timer that run out of memory each call the handler; the work beside them runs.
TEST_F(RunLoopTest, WorkThatRunsOutOfMemoryCallsTheHandlerAndTheLoopGoesOn) {
    int outOfMemory = 0;
    loop.setOutOfMemoryHandler([&] { ++outOfMemory; });
    loop.post([] { throw std::bad_alloc(); });
    loop.post(record("after the task"));
    loop.after(10ms, [] { throw std::bad_alloc(); });
    loop.after(10ms, record("after the timer"));
    loop.advance(10ms);
    EXPECT_EQ(outOfMemory, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"after the task@0", "after the timer@10"}));
}

TEST(RunLoopLifetime, TimerOutlivingItsLoopCanStillBeInvalidated) {
    std::shared_ptr<Timer> timer;
    {
        RunLoop loop(std::make_shared<ManualClock>());
        timer = loop.scheduleTimer(1s, true, [] {});
    }
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();
    timer->setFireDate(Timer::distantPast());
}

TEST(RunLoopThreads, TasksPostedFromAnotherThreadRunInOrderOnTheLoopThread) {
    RunLoop loop;  // real clock: run() blocks until the other thread's stop task
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            loop.post([&, i] {
                seen.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    poster.join();

    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(RunLoopThreads, WaitForPostWakesOnAnotherThreadsPostAndLeavesAManualClockAlone) {
    auto clock = std::make_shared<ManualClock>();
    RunLoop loop{clock};
    const auto before = clock->now();
    const auto past = std::chrono::steady_clock::now() - 1s;
    EXPECT_FALSE(loop.waitForPost(past));

    bool ran = false;
    std::thread poster([&] { loop.post([&] { ran = true; }); });
    EXPECT_TRUE(loop.waitForPost(std::chrono::steady_clock::now() + 5s));
    poster.join();
    // A task already waiting ends the wait at once; waiting runs nothing and moves no time.
    EXPECT_TRUE(loop.waitForPost(past));
    EXPECT_FALSE(ran);
    EXPECT_EQ(clock->now(), before);
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(RunLoopThreads, StopBeforeRunEndsTheNextRunAtOnce) {
    RunLoop loop;
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.stop();
    loop.run();
    EXPECT_TRUE(ran);
}

}  // namespace
