#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tracker {

// Text helpers of the SOAP route.
class SoapText {
public:
    enum class Version { soap11, soap12 };

    // A whole envelope: the declaration, the envelope with its namespaces, the header element
    // holding `header` (none when there is no header) and the body element holding `body`. On one
    // line, or with a line break after the declaration and after the envelope's start tag.
    static std::string envelope(Version version, std::optional<std::string_view> header, std::string_view body,
                                bool lineBreaks);
    // `value` as element content: "&", "<" and ">" become entities, and the control characters
    // that XML cannot carry at all are dropped, so a typed text can neither add elements nor
    // break the body.
    static std::string escaped(std::string_view value);
    // The host of an absolute URL, followed by ":" and the port when the URL names one.
    static std::string hostWithPort(std::string_view url);
};

}  // namespace tracker
