#include "service/soap/SoapText.h"

#include <charconv>

namespace tracker {

std::string SoapText::envelope(Version version, std::optional<std::string_view> header, std::string_view body,
                               bool lineBreaks) {
    const bool soap11 = version == Version::soap11;
    const std::string_view prefix = soap11 ? "soap" : "soap12";
    const std::string_view lineBreak = lineBreaks ? "\n" : "";
    // Appended piece by piece: gcc at -O3 misreads the temporaries of a chain of "+".
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    text.append(lineBreak).append("<").append(prefix).append(":Envelope");
    text.append(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    text.append(" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
    text.append(" xmlns:").append(prefix).append("=\"");
    text.append(soap11 ? "http://schemas.xmlsoap.org/soap/envelope/" : "http://www.w3.org/2003/05/soap-envelope");
    text.append("\">").append(lineBreak);
    if (header) {
        text.append("<").append(prefix).append(":Header>").append(*header);
        text.append("</").append(prefix).append(":Header>");
    }
    text.append("<").append(prefix).append(":Body>").append(body).append("</").append(prefix).append(":Body>");
    text.append("</").append(prefix).append(":Envelope>");
    return text;
}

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
        case '\r': text += c; break;
        default:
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
    if (port.empty() || error != std::errc() || end != port.data() + port.size()) return std::string(host);
    return std::string(host) + ":" + std::to_string(number);
}

}  // namespace tracker
