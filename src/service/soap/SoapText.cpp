/*
 * Holds the text work of the SOAP route: envelope assembles a request around a body it inserts
 * verbatim, escaped makes a value fit for that body, carries decides whether a value can be sent
 * at all, and hostWithPort gives the Host header text of an endpoint.
 */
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
    // A present but empty header still writes an empty Header element; only an absent one leaves
    // it out.
    if (header) {
        text.append("<").append(prefix).append(":Header>").append(*header);
        text.append("</").append(prefix).append(":Header>");
    }
    // The body goes in as given, so any text in it must already be escaped.
    text.append("<").append(prefix).append(":Body>").append(body).append("</").append(prefix).append(":Body>");
    text.append("</").append(prefix).append(":Envelope>");
    return text;
}

namespace {

// The Char production of XML 1.0: tab, line feed, carriage return and these ranges, which leave
// out the other control characters, the surrogates and U+FFFE to U+FFFF.
bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The bytes of the UTF-8 sequence that `lead` begins; 0 when it begins none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

bool SoapText::carries(std::string_view value) {
    // The smallest character each sequence length may encode: anything below is an overlong form.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < value.size();) {
        const auto lead = static_cast<unsigned char>(value[i]);
        const std::size_t length = sequenceLength(lead);
        // A sequence running past the end, such as a final lone 0xC3, makes the whole value
        // uncarriable.
        if (length == 0 || i + length > value.size()) return false;
        // The lead keeps 7 minus length bits and each continuation adds 6: for "é" (C3 A9) the
        // lead gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(value[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // So C0 80, an overlong zero, decodes to 0 below 0x80 and fails, and an encoded surrogate
        // such as ED A0 80 decodes to 0xD800 and fails the character test; an empty value passes.
        if (c < kLeast[length] || !isXmlCharacter(c)) return false;
        i += length;
    }
    return true;
}

std::string SoapText::escaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    // Works per byte: bytes from 0x80 up pass through, so multi-byte UTF-8 survives unchecked
    // here, and "a<b\r" becomes "a&lt;b&#13;".
    for (char c : value) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '\r': text += "&#13;"; break;
        case '\t':
        case '\n': text += c; break;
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
    // A bracketed IPv6 host keeps its brackets, and only a colon right after "]" starts a port:
    // "[::1]:80" gives "[::1]:80".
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
    // A missing, empty, non-numeric or out-of-range port leaves the host alone, so "a.b:" gives
    // "a.b"; a valid port is rewritten from its number, so "a.b:0080" gives "a.b:80".
    if (port.empty() || error != std::errc() || end != port.data() + port.size()) return std::string(host);
    return std::string(host) + ":" + std::to_string(number);
}

}  // namespace tracker
