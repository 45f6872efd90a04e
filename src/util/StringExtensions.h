#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace tracker {

// General text operations kept beside the system's own utilities. Texts are UTF-8; positions
// and lengths count UTF-16 units, as the phone's text type does.
class StringExtensions {
public:
    // A new random UUID: 36 characters, uppercase hexadecimal in groups of 8-4-4-4-12.
    static std::string createGUID();

    // -1 when `t` does not occur; an empty `t` never occurs.
    static std::int64_t indexOf(std::string_view text, std::string_view t);
    static std::int64_t lastIndexOf(std::string_view text, std::string_view t);
    static bool hasString(std::string_view text, std::string_view t);
    // Whether the text is exactly one of the names.
    static bool isOneOf(std::string_view text, std::initializer_list<std::string_view> names);

    // Removes white space and line breaks (Unicode separators included) at both ends.
    static std::string Trim(std::string_view text);

    // The size the text takes in the font, wrapped at words within the width, height unlimited.
    static platform::ui::Size textSize(std::string_view text, const platform::ui::Font& font, double width);

    // Lowercase hexadecimal digests of the UTF-8 bytes; MD5 of the empty text is none.
    static std::optional<std::string> stringFromMD5(std::string_view text);
    static std::string SHA1Sum(std::string_view text);
    static std::string SHA256Sum(std::string_view text);

    // Every byte that is neither an ASCII letter or digit nor in `kept` as "%" and two uppercase
    // hexadecimal digits.
    static std::string percentEscaped(std::string_view text, std::string_view kept);
    static std::string URLEncode(std::string_view text);
    // Like URLEncode, but a "%" already in the text stays as it is.
    static std::string URLEncodedParameterString(std::string_view text);
    // None when an escape is malformed or the escapes do not form valid UTF-8.
    static std::optional<std::string> URLDecodedString(std::string_view text);
    static std::string stringByEscapingForURLQuery(std::string_view text);
    static std::optional<std::string> stringByUnescapingFromURLQuery(std::string_view text);

    static bool isEmail(std::string_view text);
    static bool isURLString(std::string_view text);

    static std::string escapeHTML(std::string_view text);
    static std::string unescapeHTML(std::string_view text);
    static std::string stringByRemovingHTML(std::string_view text);

    static std::optional<std::string> base64EncodedString(std::string_view text);
    // None when the text is no Base64 or its bytes are no valid UTF-8.
    static std::optional<std::string> stringWithBase64String(std::string_view base64);

    static bool isValidUtf8(std::string_view bytes);
    // The text lower-cased by Unicode rules, independent of any locale.
    static std::string lowercase(std::string_view text);
    // Whole-text match of an ICU regular expression; false when the pattern does not compile.
    static bool matchesWhole(std::string_view text, std::string_view pattern);
};

}  // namespace tracker
