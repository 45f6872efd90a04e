/*
 * Splits the text at its first comma and parses each side with from_chars after trimming spaces.
 */
#include "platform/core/CoordinateText.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

std::optional<double> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be the number: "12abc", an empty side, a leading '+', or inf and
    // nan are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Coordinate> parseCoordinate(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto latitude = number(text.substr(0, comma));
    const auto longitude = number(text.substr(comma + 1));
    // A second comma lands in the longitude text and fails it; the bounds are inclusive, so 90 and
    // -180 pass.
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

}  // namespace platform
