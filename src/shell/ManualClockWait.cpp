#include "shell/ManualClockWait.h"

#include <chrono>
#include <utility>

#include "platform/core/RunLoop.h"

namespace tracker::shell {

ManualClockWait::ManualClockWait(platform::RunLoop& loop, std::function<std::size_t()> requestsInFlight,
                                 platform::Duration bound)
    : loop_(loop), requestsInFlight_(std::move(requestsInFlight)), bound_(bound) {}

void ManualClockWait::operator()(platform::Duration step) {
    settle();
    loop_.advance(step);
}

void ManualClockWait::settle() {
    const auto until = std::chrono::steady_clock::now() + bound_;
    loop_.runUntilIdle();
    // An answer may start further requests: they are waited for within the same bound.
    while (requestsInFlight_() > 0 && loop_.waitForPost(until)) loop_.runUntilIdle();
}

}  // namespace tracker::shell
