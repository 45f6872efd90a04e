/*
 * Makes text safe for a terminal. visibleText walks the bytes, asks sequenceLength whether a valid
 * UTF-8 sequence starts at each one, and either copies that sequence whole or writes an escape
 * through escaped.
 */
#include "shell/VisibleText.h"

#include <cstdio>

namespace tracker::shell {

namespace {

// The length of the UTF-8 sequence starting at text[at], or 0 when it is none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned minimum = 0;
    // ASCII counts as valid here; the caller escapes its control bytes itself.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so its lead byte gets escaped alone.
    if (at + length > text.size()) return 0;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. For
    // "\xC3\xA9" the code is 0x03 << 6 | 0x29 = 0xE9, which is at least 0x80, so 2 is returned.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Overlong forms and surrogates hide what they are.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string escaped(const char* format, unsigned value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequenceLength(text, at);
        // One byte is escaped and scanning resumes at the next, so each stray continuation byte of
        // a broken sequence is escaped too.
        if (length == 0) {
            out += escaped("\\x%02x", byte);
            ++at;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += escaped("\\x%02x", byte);
            ++at;
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, which some terminals obey as escapes.
            out += escaped("\\u%04x", static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace tracker::shell
