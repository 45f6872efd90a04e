#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/Http.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

// The form route: one service method as a plain GET with its parameters in the query, answered
// by a GPS envelope.
class GpsApiClient {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Success = std::function<void(GpsEnvelope)>;
    using Failure = std::function<void(platform::net::Error)>;

    // Sends at once; exactly one callback runs later on the main loop. A body that is not a GPS
    // document still succeeds, with no result.
    static void requestMethod(const std::string& method, Params params, Success success, Failure failure);

    // The request digest: SHA-1 of the subject fields joined by "&", then "&" and the signing
    // salt; 40 uppercase hexadecimal characters.
    static std::string jmWithFields(const std::vector<std::string>& fields);

    // The query as it goes out: sorted by name (character codes, the sender's order kept among
    // equal names), names and values percent-escaped as UTF-8.
    static Params query(Params params);
    static std::string escape(std::string_view text, bool isName);

    static const std::vector<std::string>& acceptableContentTypes();
};

}  // namespace tracker
