#pragma once

#include <chrono>

#include "platform/core/Clock.h"

namespace platform::net {

// Time-outs of the libcurl transport; the program sets them from its settings.
struct CurlOptions {
    Duration connectTimeout = std::chrono::seconds(30);
    // No byte moved in either direction for this long fails a GET (a request object has its own).
    Duration inactivityTimeout = std::chrono::seconds(60);
};

}  // namespace platform::net
