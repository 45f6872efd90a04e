/*
 * Builds the service endpoints and the web key from environment variables, falling back to local
 * defaults when a variable is unset.
 */
#include "service/ServiceSettings.h"

#include <cstdlib>

namespace tracker {

namespace {

std::string setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty stays empty and does not take the fallback.
    return value != nullptr ? value : fallback;
}

}  // namespace

std::string ServiceSettings::formBaseURL() {
    return "http://" + setting("TRACKER_SERVICE_HOST", "127.0.0.1:8080") + "/gpsAPI.asmx/";
}

platform::Secret ServiceSettings::webKey() { return platform::Secret(setting("TRACKER_WEB_KEY", "")); }

std::string ServiceSettings::timeServerURL() { return setting("TRACKER_TIME_SERVER_URL", "http://127.0.0.1:8080"); }

}  // namespace tracker
