/*
 * Builds CurlOptions from the program's settings: the three time limits are read as seconds and
 * the answer limit as bytes, each replacing its struct default.
 */
#include "platform/net/CurlOptions.h"

#include "platform/core/Settings.h"

namespace platform::net {

CurlOptions CurlOptions::fromSettings(const Settings& settings) {
    CurlOptions options;
    options.connectTimeout = settings.seconds("http_connect_timeout");
    options.inactivityTimeout = settings.seconds("http_inactivity_timeout");
    options.requestDeadline = settings.seconds("http_request_deadline");
    options.answerLimit = settings.bytes("http_answer_limit");
    return options;
}

}  // namespace platform::net
