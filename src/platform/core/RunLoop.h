#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on a run loop. Setting the fire date to distantPast() fires it
// at the next turn of the loop, distantFuture() pauses it. Loop thread only.
class Timer {
public:
    static TimePoint distantPast() { return TimePoint::min(); }
    static TimePoint distantFuture() { return TimePoint::max(); }

    void invalidate();
    bool isValid() const { return valid_; }
    void setFireDate(TimePoint when);
    TimePoint fireDate() const { return fireDate_; }
    Duration interval() const { return interval_; }
    bool repeats() const { return repeats_; }

private:
    friend class RunLoop;
    Timer(RunLoop& loop, Duration interval, bool repeats, std::function<void()> action);

    RunLoop* loop_;
    Duration interval_;
    bool repeats_;
    std::function<void()> action_;
    TimePoint fireDate_{};
    bool valid_ = true;
    unsigned long long order_ = 0;  // ties between equal fire dates keep scheduling order
};

// The main run loop: posted tasks, timers and delayed steps, all run on the loop's thread.
// post() may be called from any thread; everything else from the loop's thread.
class RunLoop {
public:
    explicit RunLoop(std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    TimePoint now() const { return clock_->now(); }

    void post(std::function<void()> task);
    std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, std::function<void()> action);
    // A one-shot step after a delay; the returned timer may be invalidated to cancel it.
    std::shared_ptr<Timer> after(Duration delay, std::function<void()> action);

    // Runs posted tasks and due timers until nothing is due now.
    void runUntilIdle();
    // Real time: runs until stop() or until the duration has passed.
    void run();
    void runFor(Duration d);
    void stop();

    // Manual clock only: moves time forward by d, firing everything due in time order.
    void advance(Duration d);

private:
    friend class Timer;
    void reschedule(const std::shared_ptr<Timer>& timer);
    void unschedule(const Timer* timer);
    bool runPostedTasks();
    bool fireNextDueTimer(TimePoint now);
    TimePoint nextFireDate() const;
    void fire(const std::shared_ptr<Timer>& timer, TimePoint now);

    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    unsigned long long nextOrder_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::function<void()>> posted_;
    bool stopped_ = false;
};

// The program's main loop. Tests install one with a ManualClock.
RunLoop& mainLoop();
void installMainLoop(std::shared_ptr<RunLoop> loop);

}  // namespace platform
