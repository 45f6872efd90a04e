#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/Clock.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

// The shell's wait on a loop with a manual clock: time moves only by advancing it, at once,
// while answers to requests on the wire still take real time. So before time moves, every
// request in flight is let answer and what its answer posts is run; a request still unanswered
// after `bound` of real time (its transport gives up by then) no longer holds time back.
class ManualClockWait {
public:
    ManualClockWait(platform::RunLoop& loop, std::function<std::size_t()> requestsInFlight, platform::Duration bound);

    void operator()(platform::Duration step);

private:
    void settle();

    platform::RunLoop& loop_;
    std::function<std::size_t()> requestsInFlight_;
    platform::Duration bound_;
};

}  // namespace tracker::shell
