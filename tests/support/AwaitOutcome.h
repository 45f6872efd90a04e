#pragma once

#include <chrono>
#include <optional>

#include "platform/core/RunLoop.h"
#include "platform/net/Http.h"

namespace support {

// Runs the real loop until one of the callbacks handed to `start` has run, for at most `bound`;
// wire tests wait on sockets this way instead of sleeping.
template <typename Start>
std::optional<platform::net::Outcome> awaitOutcome(platform::RunLoop& loop, Start start,
                                                   platform::Duration bound = std::chrono::seconds(5)) {
    std::optional<platform::net::Outcome> got;
    start([&](platform::net::Response response) { got = std::move(response); loop.stop(); },
          [&](platform::net::Error error) { got = std::move(error); loop.stop(); });
    loop.runFor(bound);
    return got;
}

}  // namespace support
