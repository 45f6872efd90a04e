#pragma once

#include <chrono>
#include <string>

#include "platform/core/Secret.h"

namespace tracker {

// The form route's and the clock's configuration, read from the settings at each use.
class ServiceSettings {
public:
    // "http://" + service host + "/gpsAPI.asmx/"; the method name follows directly.
    static std::string formBaseURL();
    // The signing salt appended to every request digest.
    static platform::Secret webKey();
    // The public web server whose "Date" header gives the internet clock.
    static std::string timeServerURL();
    // The service's zone, UTC+8 (28800 seconds).
    static std::chrono::seconds serviceZoneOffset();
};

}  // namespace tracker
