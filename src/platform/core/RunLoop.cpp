/*
 * Runs posted tasks and timers on one thread. Other threads only touch the posted queue, which
 * they reach under the mutex, and they wake the loop through the condition variable.
 * runUntilIdle() alternates between draining that queue and firing due timers one at a time.
 * advance() steps a manual clock from one fire date to the next. runFor() sleeps in real time
 * until the next post, the next timer or stop().
 */
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <new>

#include "platform/core/Seam.h"

namespace platform {

namespace {

// a + d without overflow: a sum past the clock's range means "never".
TimePoint later(TimePoint a, Duration d) {
    if (d <= Duration::zero()) return a;
    // Checked before adding so the sum cannot overflow. A delay of zero or less means the given
    // moment itself.
    if (a > TimePoint::max() - d) return Timer::distantFuture();
    return a + d;
}

}  // namespace

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

RunLoop::~RunLoop() {
    for (const auto& t : timers_) {
        // Clearing the action releases whatever it captured now, rather than when the last outside
        // holder of the timer lets go.
        t->valid_ = false;
        t->action_ = nullptr;
    }
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, std::function<void()> action) {
    interval = std::max(interval, Duration::zero());
    std::shared_ptr<Timer> timer(new Timer(*this, interval, repeats, std::move(action)));
    timer->fireDate_ = later(now(), interval);
    // The order breaks ties between timers due at the same moment: the one scheduled first fires
    // first.
    timer->order_ = nextOrder_++;
    timers_.push_back(timer);
    return timer;
}

std::shared_ptr<Timer> RunLoop::after(Duration delay, std::function<void()> action) {
    return scheduleTimer(delay, false, std::move(action));
}

void RunLoop::unschedule(const Timer* timer) {
    std::erase_if(timers_, [timer](const auto& t) { return t.get() == timer; });
}

bool RunLoop::runPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        // The queue is taken whole and run outside the lock, so a task may post again without a
        // deadlock. What it posts runs on the next pass.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) runGuarded(task);
    return !tasks.empty();
}

void RunLoop::setOutOfMemoryHandler(std::function<void()> handler) { outOfMemory_ = std::move(handler); }

void RunLoop::runGuarded(const std::function<void()>& work) {
    if (!outOfMemory_) return work();
    try {
        work();
        return;
    } catch (const std::bad_alloc&) {
        // What the work held is freed on the way here.
    }
    outOfMemory_();
}

TimePoint RunLoop::nextFireDate() const {
    TimePoint next = Timer::distantFuture();
    for (const auto& t : timers_) next = std::min(next, t->fireDate_);
    return next;
}

bool RunLoop::fireNextDueTimer(TimePoint now) {
    std::shared_ptr<Timer> due;
    for (const auto& t : timers_) {
        // Timers set to the distant future never fire. Of the rest that are due by now, the
        // earliest fires first, and among equal dates the lowest order. Only one timer fires per
        // call.
        if (t->fireDate_ == Timer::distantFuture() || t->fireDate_ > now) continue;
        if (!due || t->fireDate_ < due->fireDate_ ||
            (t->fireDate_ == due->fireDate_ && t->order_ < due->order_)) {
            due = t;
        }
    }
    if (!due) return false;
    fire(due, now);
    return true;
}

void RunLoop::fire(const std::shared_ptr<Timer>& timer, TimePoint now) {
    auto action = timer->action_;  // the action may invalidate or replace its own timer
    if (timer->repeats_ && timer->interval_ > Duration::zero()) {
        // A late timer fires once and resumes on its period; missed ticks are dropped.
        const TimePoint from = timer->fireDate_ == Timer::distantPast() ? now : timer->fireDate_;
        // For example, with an interval of 10 s, a due date of 100 s and now at 135 s, missed = 3,
        // so the next date is 100 + 40 = 140 s.
        const auto missed = (now - from) / timer->interval_;
        timer->fireDate_ = later(from, timer->interval_ * (missed + 1));
        timer->order_ = nextOrder_++;
    } else {
        // A one-shot timer, or a repeating one with no interval, is removed before its action
        // runs, so a zero interval cannot fire endlessly inside runUntilIdle.
        timer->valid_ = false;
        timer->action_ = nullptr;
        unschedule(timer.get());
    }
    if (action) runGuarded(action);
}

void RunLoop::runUntilIdle() {
    for (;;) {
        bool didWork = runPostedTasks();
        while (fireNextDueTimer(now())) {
            didWork = true;
            runPostedTasks();
        }
        std::lock_guard lock(mutex_);
        if (!didWork && posted_.empty()) return;
    }
}

void RunLoop::advance(Duration d) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) return;
    const TimePoint target = later(manual->now(), d);
    runUntilIdle();
    for (;;) {
        TimePoint next = nextFireDate();
        if (next == Timer::distantFuture() || next > target) break;
        // The clock moves to each fire date in turn, so an action reads now() as its own fire
        // date, and overdue timers never move the clock back. For example, advance(25 s) with a 10
        // s repeating timer fires at 10 and 20, then stops at 25.
        if (next > manual->now()) manual->set(next);
        runUntilIdle();
    }
    manual->set(target);
    runUntilIdle();
}

bool RunLoop::waitForPost(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return wake_.wait_until(lock, until, [this] { return !posted_.empty(); });
}

void RunLoop::run() { runFor(Duration::max()); }

void RunLoop::runFor(Duration d) {
    const TimePoint end = later(now(), d);
    for (;;) {
        runUntilIdle();
        std::unique_lock lock(mutex_);
        if (stopped_) {
            stopped_ = false;
            return;
        }
        if (now() >= end) return;
        if (!posted_.empty()) continue;
        // Sleeps until the end, the next timer or a post, whichever comes first. The predicate
        // returns at once when a post or stop() came earlier.
        const TimePoint wakeAt = std::min(end, nextFireDate());
        const auto ready = [this] { return stopped_ || !posted_.empty(); };
        if (wakeAt == Timer::distantFuture()) {
            wake_.wait(lock, ready);
        } else {
            // The loop's clock runs in real time here, so its distance is a real wait.
            wake_.wait_for(lock, wakeAt - now(), ready);
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

namespace {
constinit Seam<RunLoop> mainLoopSeam;
}

RunLoop& mainLoop() {
    return mainLoopSeam.get([] { return std::make_shared<RunLoop>(); });
}

void installMainLoop(std::shared_ptr<RunLoop> loop) { mainLoopSeam.install(std::move(loop)); }

}  // namespace platform
