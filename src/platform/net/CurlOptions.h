#pragma once

#include <chrono>
#include <cstddef>

#include "platform/core/Clock.h"

namespace platform {
class Settings;
}

namespace platform::net {

// Limits of the libcurl transport; the program sets them from its settings.
struct CurlOptions {
    Duration connectTimeout = std::chrono::seconds(30);
    // No byte moved in either direction for this long fails any request (one with a shorter
    // time-out of its own fails sooner).
    Duration inactivityTimeout = std::chrono::seconds(60);
    // The longest any request may take, however steadily its answer arrives.
    Duration requestDeadline = std::chrono::seconds(120);
    // The most bytes of headers and body an answer may have.
    std::size_t answerLimit = 32 * 1024 * 1024;

    // http_connect_timeout, http_inactivity_timeout, http_request_deadline, http_answer_limit.
    static CurlOptions fromSettings(const Settings& settings);
};

}  // namespace platform::net
