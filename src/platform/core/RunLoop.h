#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

namespace platform {

// The main run loop: posted tasks, timers and delayed steps, all run on the loop's thread.
// post() may be called from any thread; everything else from the loop's thread.
class RunLoop {
public:
    explicit RunLoop(std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    // Timers still held elsewhere become invalid, so that invalidating them later is harmless.
    ~RunLoop();

    TimePoint now() const { return clock_->now(); }

    void post(std::function<void()> task);
    std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, std::function<void()> action);
    // A one-shot step after a delay; the returned timer may be invalidated to cancel it.
    std::shared_ptr<Timer> after(Duration delay, std::function<void()> action);

    // Runs posted tasks and due timers until nothing is due now.
    void runUntilIdle();
    // Real time: runs until stop() or until the duration has passed. A stop() that comes
    // before the loop runs ends the next run at once.
    void run();
    void runFor(Duration d);
    void stop();

    // Manual clock only: moves time forward by d, firing everything due in time order.
    void advance(Duration d);

    // A task or timer that runs out of memory is left there and `handler` runs in its place (the
    // program ends through its end); the loop goes on with the rest. Without a handler it goes up.
    void setOutOfMemoryHandler(std::function<void()> handler);

    // Blocks until a task is posted (or one waits already), or until the real moment `until`,
    // whatever the loop's clock; false when it timed out. With a manual clock this waits for
    // work of other threads without letting the loop's time pass.
    bool waitForPost(std::chrono::steady_clock::time_point until);

private:
    friend class Timer;
    void unschedule(const Timer* timer);
    bool runPostedTasks();
    bool fireNextDueTimer(TimePoint now);
    TimePoint nextFireDate() const;
    void fire(const std::shared_ptr<Timer>& timer, TimePoint now);
    void runGuarded(const std::function<void()>& work);

    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    unsigned long long nextOrder_ = 0;
    std::function<void()> outOfMemory_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::function<void()>> posted_;
    bool stopped_ = false;
};

// The program's main loop. Tests install one with a ManualClock.
RunLoop& mainLoop();
void installMainLoop(std::shared_ptr<RunLoop> loop);

}  // namespace platform
