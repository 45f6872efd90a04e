/*
 * Splits and parses shell command lines: trimming, quote-aware tokens, whole-line names, strict
 * integers and finite decimals, and row positions built from these.
 */
#include "shell/CommandWords.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tracker::shell {

std::string_view trimmed(std::string_view s) {
    // Blanks are space, tab, CR and LF; an all-blank text gives an empty view.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string takeToken(std::string_view& s) {
    s = trimmed(s);
    std::string token;
    if (!s.empty() && s.front() == '"') {
        const auto close = s.find('"', 1);
        // An unclosed quote takes the rest of the line as the token and leaves nothing after it.
        token = std::string(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        s = close == std::string_view::npos ? std::string_view{} : s.substr(close + 1);
    } else {
        const auto end = s.find_first_of(" \t");
        token = std::string(s.substr(0, end));
        // A bare token ends at a space or tab only, so a quote inside it is kept.
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    s = trimmed(s);
    return token;
}

std::string unquoted(std::string_view s) {
    s = trimmed(s);
    // Quotes are removed only as a pair around the whole text; a lone quote stays.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

std::optional<int> integer(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be digits with an optional minus. A plus sign, blanks, trailing text or
    // a value outside int all give none.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> decimal(std::string_view s) {
    double value = 0;
    std::istringstream number{std::string(trimmed(s))};
    // The eof test rejects trailing text such as "3s", and isfinite rejects inf and nan.
    if (!(number >> value) || !number.eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<platform::ui::IndexPath> rowPosition(std::string_view s) {
    std::string first = takeToken(s);
    std::string second = takeToken(s);
    if (!s.empty()) return std::nullopt;
    // A single token is split at its first dot: "2.5" gives section 2, row 5, while "2" alone
    // gives none.
    if (second.empty()) {
        const auto dot = first.find('.');
        if (dot == std::string::npos) return std::nullopt;
        second = first.substr(dot + 1);
        first.resize(dot);
    }
    const auto section = integer(first);
    const auto row = integer(second);
    if (!section || !row) return std::nullopt;
    return platform::ui::IndexPath{*section, *row};
}

}  // namespace tracker::shell
