#include "service/records/TextNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tracker {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The blanks of the C locale, which the program never leaves.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Drops leading blanks and a sign from `s`; yes when the sign was "-".
bool takeSign(std::string_view& s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    s.remove_prefix(i);
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return false;
    const bool negative = s[0] == '-';
    s.remove_prefix(1);
    return negative;
}

// The power of ten of the first significant digit of a plain decimal number ("120" is 2,
// "0.05e3" is 1), which tells a number too large for a double from one too small.
long long decimalOrder(std::string_view number) {
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    long long order = static_cast<long long>(point) - static_cast<long long>(first);
    if (first < point) --order;  // a digit of the whole part
    if (exponentAt == std::string_view::npos) return order;
    std::string_view exponent = number.substr(exponentAt + 1);
    const bool negative = exponent.starts_with('-');
    if (negative || exponent.starts_with('+')) exponent.remove_prefix(1);
    // Far beyond any double either way: held where adding the order cannot overflow.
    constexpr long long cap = 1'000'000'000;
    long long power = 0;
    for (char c : exponent) power = std::min(cap, power * 10 + (c - '0'));
    return order + (negative ? -power : power);
}

}  // namespace

double TextNumber::leadingNumberOf(std::string_view s) {
    const bool negative = takeSign(s);
    // Only the plain decimal form counts: digits, a point, digits, an exponent. The digits are
    // gathered on the way: up to 15 of them are exact in a double, as is a power of ten up to
    // 1e22, so without an exponent one correctly rounded division gives what the parser would.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t fraction = 0;
    std::size_t end = 0;
    for (; end < s.size() && isDigit(s[end]); ++end, ++count) {
        digits = digits * 10 + static_cast<std::uint64_t>(s[end] - '0');
    }
    if (end < s.size() && s[end] == '.') {
        for (++end; end < s.size() && isDigit(s[end]); ++end, ++count, ++fraction) {
            digits = digits * 10 + static_cast<std::uint64_t>(s[end] - '0');
        }
    }
    bool exponent = false;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (e < s.size() && isDigit(s[e])) {
            while (e < s.size() && isDigit(s[e])) ++e;
            end = e;
            exponent = true;
        }
    }
    double value = 0;
    if (!exponent && count > 0 && count <= 15) {
        value = static_cast<double>(digits) / kPowers[fraction];
    } else {
        const std::string_view number = s.substr(0, end);
        auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            value = decimalOrder(number) < 0 ? 0 : std::numeric_limits<double>::infinity();
        } else if (result.ec != std::errc()) {
            value = 0;
        }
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
        const int digit = c - '0';
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) {
            return negative ? std::numeric_limits<long long>::min() : limit;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

long long TextNumber::wholePart(double value) {
    if (std::isnan(value)) return 0;
    // 2^63, the first double above long long; the lowest long long is a double itself.
    constexpr double kBeyond = 9223372036854775808.0;
    if (value >= kBeyond) return std::numeric_limits<long long>::max();
    if (value < -kBeyond) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

}  // namespace tracker
