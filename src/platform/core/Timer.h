#pragma once

#include <functional>

#include "platform/core/Clock.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on a run loop. Setting the fire date to distantPast() fires it
// at the next turn of the loop, distantFuture() pauses it. Loop thread only.
class Timer {
public:
    static TimePoint distantPast() { return TimePoint::min(); }
    static TimePoint distantFuture() { return TimePoint::max(); }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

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

}  // namespace platform
