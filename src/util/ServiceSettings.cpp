/*
 * Each method reads its value afresh from the platform settings at every call, so a changed
 * setting applies to the next request; nothing is cached or checked here.
 */
#include "util/ServiceSettings.h"

#include "platform/core/Settings.h"

namespace tracker {

std::string ServiceSettings::formBaseURL() {
    return "http://" + platform::settings().value("service_host") + "/gpsAPI.asmx/";
}

platform::Secret ServiceSettings::webKey() { return platform::settings().secret("web_key"); }

std::string ServiceSettings::timeServerURL() { return platform::settings().value("time_server_url"); }

std::chrono::seconds ServiceSettings::serviceZoneOffset() {
    return platform::settings().seconds("service_utc_offset");
}

}  // namespace tracker
