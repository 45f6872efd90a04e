/*
 * Turns numbers and hexadecimal text into colours and makes random colours. Text goes through
 * scanHex, then colorWithHex, then colorWithHexAlpha, which keeps only the low 24 bits.
 */
#include "util/ColorExtensions.h"

#include <limits>
#include <mutex>
#include <random>

#include "platform/core/HexDigit.h"

namespace tracker {
namespace {

// The phone's hexadecimal scanner: an overflowing number reads as the largest one.
std::uint32_t scanHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // The "0x" is skipped only when a hex digit follows it, so "0x" alone reads as 0 from its
    // leading zero.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
        platform::hexDigitValue(text[i + 2]) >= 0) {
        i += 2;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && platform::hexDigitValue(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<std::uint64_t>(platform::hexDigitValue(text[i]));
        // The 64-bit accumulator catches overflow one digit past 32 bits: "1FFFFFFFF" yields
        // 0xFFFFFFFF, which colorWithHex then masks to white.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

platform::ui::Color ColorExtensions::colorWithHex(std::uint32_t value) {
    return colorWithHexAlpha(value, 1);
}

platform::ui::Color ColorExtensions::colorWithHexAlpha(std::uint32_t value, double alpha) {
    return platform::ui::Color::hex(value & 0xFFFFFF, alpha);
}

platform::ui::Color ColorExtensions::colorFromHexRGB(std::optional<std::string_view> text) {
    return colorWithHex(text ? scanHex(*text) : 0);
}

platform::ui::Color ColorExtensions::randomColor() {
    static std::mutex mutex;
    // The generator is seeded once and shared by all calls. The mutex keeps concurrent calls from
    // stepping it at the same time.
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    auto channel = [] { return static_cast<double>(generator() % 255) / 255; };
    const double r = channel();
    const double g = channel();
    const double b = channel();
    return platform::ui::Color::rgb(r, g, b);
}

}  // namespace tracker
