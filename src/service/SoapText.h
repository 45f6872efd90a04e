#pragma once

#include <string>
#include <string_view>

namespace tracker {

// Text helpers of the SOAP route.
class SoapText {
public:
    // `value` as element content: "&", "<" and ">" become entities, and the control characters
    // that XML cannot carry at all are dropped, so a typed text can neither add elements nor
    // break the body.
    static std::string escaped(std::string_view value);
    // The host of an absolute URL, followed by ":" and the port when the URL names one.
    static std::string hostWithPort(std::string_view url);
};

}  // namespace tracker
