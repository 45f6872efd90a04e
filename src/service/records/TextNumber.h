#pragma once

#include <optional>
#include <string_view>

namespace tracker {

// How the screens read a number out of a text field: no value reads as 0, a text by its leading
// number after any leading blanks ("12abc" is 12, "abc" is 0).
class TextNumber {
public:
    static double leadingNumber(std::optional<std::string_view> text) { return text ? leadingNumberOf(*text) : 0; }
    // The same for a text in hand, which a hot caller passes without building an optional.
    static double leadingNumberOf(std::string_view text);
    // The leading whole number; larger values are held at the bounds of long long.
    static long long leadingInteger(std::optional<std::string_view> text);
    // A number worked out of an answer's numbers as a whole number: its integer part, held at
    // the bounds of long long (infinities too); 0 for NaN.
    static long long wholePart(double value);
};

}  // namespace tracker
