#include "platform/core/RunLoop.h"

#include <algorithm>

namespace platform {

Timer::Timer(RunLoop& loop, Duration interval, bool repeats, std::function<void()> action)
    : loop_(&loop), interval_(interval), repeats_(repeats), action_(std::move(action)) {}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    loop_->unschedule(this);
}

void Timer::setFireDate(TimePoint when) {
    if (!valid_) return;
    fireDate_ = when;
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, std::function<void()> action) {
    std::shared_ptr<Timer> timer(new Timer(*this, interval, repeats, std::move(action)));
    timer->fireDate_ = now() + interval;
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
        tasks.swap(posted_);
    }
    for (auto& task : tasks) task();
    return !tasks.empty();
}

TimePoint RunLoop::nextFireDate() const {
    TimePoint next = Timer::distantFuture();
    for (const auto& t : timers_) next = std::min(next, t->fireDate_);
    return next;
}

bool RunLoop::fireNextDueTimer(TimePoint now) {
    std::shared_ptr<Timer> due;
    for (const auto& t : timers_) {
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
    if (timer->repeats_ && timer->interval_ > Duration::zero()) {
        // A late timer fires once and resumes on its period; missed ticks are dropped.
        TimePoint next = timer->fireDate_ == Timer::distantPast() ? now : timer->fireDate_;
        do {
            next += timer->interval_;
        } while (next <= now);
        timer->fireDate_ = next;
        timer->order_ = nextOrder_++;
    } else {
        timer->valid_ = false;
        unschedule(timer.get());
    }
    auto action = timer->action_;  // the action may invalidate or replace its own timer
    action();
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
    const TimePoint target = manual->now() + d;
    runUntilIdle();
    for (;;) {
        TimePoint next = nextFireDate();
        if (next == Timer::distantFuture() || next > target) break;
        if (next > manual->now()) manual->set(next);
        runUntilIdle();
    }
    manual->set(target);
    runUntilIdle();
}

void RunLoop::run() { runFor(Duration::max()); }

void RunLoop::runFor(Duration d) {
    const TimePoint start = now();
    const TimePoint end = d == Duration::max() || start > TimePoint::max() - d ? TimePoint::max() : start + d;
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    for (;;) {
        runUntilIdle();
        std::unique_lock lock(mutex_);
        if (stopped_ || now() >= end) return;
        if (!posted_.empty()) continue;
        TimePoint wakeAt = std::min(end, nextFireDate());
        if (wakeAt == TimePoint::max()) {
            wake_.wait(lock, [this] { return stopped_ || !posted_.empty(); });
        } else {
            // Convert to the system steady clock: the loop's clock is steady in real time.
            wake_.wait_for(lock, wakeAt - now(), [this] { return stopped_ || !posted_.empty(); });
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
std::shared_ptr<RunLoop>& mainLoopSlot() {
    static std::shared_ptr<RunLoop> loop;
    return loop;
}
}  // namespace

RunLoop& mainLoop() {
    auto& slot = mainLoopSlot();
    if (!slot) slot = std::make_shared<RunLoop>();
    return *slot;
}

void installMainLoop(std::shared_ptr<RunLoop> loop) { mainLoopSlot() = std::move(loop); }

}  // namespace platform
