#include "service/TextNumber.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace tracker {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Drops leading blanks and a sign from `s`; yes when the sign was "-".
bool takeSign(std::string_view& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    s.remove_prefix(i);
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return false;
    const bool negative = s[0] == '-';
    s.remove_prefix(1);
    return negative;
}

}  // namespace

double TextNumber::leadingNumber(std::optional<std::string_view> text) {
    if (!text) return 0;
    std::string_view s = *text;
    const bool negative = takeSign(s);
    // Only the plain decimal form counts: digits, a point, digits, an exponent.
    std::size_t end = 0;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && isDigit(s[end])) ++end;
    }
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (e < s.size() && isDigit(s[e])) {
            while (e < s.size() && isDigit(s[e])) ++e;
            end = e;
        }
    }
    std::string_view number = s.substr(0, end);
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small or too large for a double: a negative exponent or no whole part is the former.
        bool tiny = number.find('-') != std::string_view::npos ||
                    number.find_first_not_of("0.") == std::string_view::npos ||
                    number.find_first_not_of('0') == number.find('.');
        value = tiny ? 0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

long long TextNumber::leadingInteger(std::optional<std::string_view> text) {
    if (!text) return 0;
    std::string_view s = *text;
    const bool negative = takeSign(s);
    constexpr long long limit = std::numeric_limits<long long>::max();
    long long value = 0;
    for (char c : s) {
        if (!isDigit(c)) break;
        int digit = c - '0';
        if (value > (limit - digit) / 10) return negative ? std::numeric_limits<long long>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace tracker
