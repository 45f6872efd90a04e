#pragma once

#include <chrono>

namespace platform {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// The run loop's source of "now". The program uses the monotonic clock; tests use ManualClock
// and move time with RunLoop::advance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

class ManualClock final : public Clock {
public:
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }

private:
    TimePoint now_{std::chrono::hours(24)};
};

}  // namespace platform
