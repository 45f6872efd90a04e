/*
 * Prepares text for SOAP: escapes element content and extracts a URL's host and port.
 */
#include "service/SoapText.h"

#include <charconv>

namespace tracker {

std::string SoapText::escaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '\t':
        case '\n':
        // These are the only control characters XML 1.0 allows, so they are kept.
        case '\r': text += c; break;
        default:
            // Bytes 0x80 and above pass through, which keeps multi-byte UTF-8 intact.
            if (static_cast<unsigned char>(c) >= 0x20) text += c;
        }
    }
    return text;
}

std::string SoapText::hostWithPort(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 literal keeps its brackets, and its inner colons are not read as the port
    // separator.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return {};
        host = authority.substr(0, close + 1);
        if (authority.size() > close + 1 && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // An empty, non-numeric or overflowing port leaves the host alone; a numeric port is rewritten
    // from its value, so ":0080" becomes ":80".
    if (port.empty() || error != std::errc() || end != port.data() + port.size()) return std::string(host);
    return std::string(host) + ":" + std::to_string(number);
}

}  // namespace tracker
