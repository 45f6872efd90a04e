/*
 * Both the lenient and the strict decoder use one loop. They differ only in what happens to a '%'
 * that is not followed by two hexadecimal digits.
 */
#include "platform/core/PercentDecoding.h"

#include "platform/core/HexDigit.h"

namespace platform {

namespace {

// False at the first '%' without two hexadecimal digits when `strict`; such a '%' is kept
// otherwise.
bool decodeInto(std::string_view text, bool strict, std::string& out) {
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The i + 2 < size test makes sure both digits exist before either is read. For example,
        // "a%2F" gives 2*16+15 = 47, which is '/'. A trailing "%2" is kept as it is, or refused
        // when strict.
        const int high = i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (strict) {
            return false;
        } else {
            out += '%';
        }
    }
    return true;
}

}  // namespace

std::string percentDecoded(std::string_view text) {
    std::string out;
    decodeInto(text, false, out);
    return out;
}

std::optional<std::string> strictlyPercentDecoded(std::string_view text) {
    std::string out;
    if (!decodeInto(text, true, out)) return std::nullopt;
    return out;
}

}  // namespace platform
