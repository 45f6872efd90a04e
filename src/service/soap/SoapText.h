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
    // Whether XML 1.0 can carry `value` as it stands: valid UTF-8 of characters XML allows. A
    // request with any other value is never sent, since what arrived would not be what was signed.
    static bool carries(std::string_view value);
    // `value` as element content that a parser reads back byte for byte: "&", "<" and ">" become
    // entities and a carriage return a character reference (a plain one would arrive as a line
    // feed). Control characters XML cannot carry are dropped, so a typed text can neither add elements
    // nor break the body.
    static std::string escaped(std::string_view value);
    // The host of an absolute URL, followed by ":" and the port when the URL names one.
    static std::string hostWithPort(std::string_view url);
};

}  // namespace tracker
