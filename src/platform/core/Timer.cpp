#include "platform/core/Timer.h"

#include "platform/core/RunLoop.h"

namespace platform {

Timer::Timer(RunLoop& loop, Duration interval, bool repeats, std::function<void()> action)
    : loop_(&loop), interval_(interval), repeats_(repeats), action_(std::move(action)) {}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    action_ = nullptr;  // drops what the action holds, which may own the timer's owner
    loop_->unschedule(this);
}

void Timer::setFireDate(TimePoint when) {
    if (!valid_) return;
    fireDate_ = when;
}

}  // namespace platform
