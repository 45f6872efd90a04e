/*
 * Builds replay range texts by cutting and joining strings. Whole-day and custom ranges add
 * seconds to their ends. Preset dates count back calendar days on the service's clock. The span
 * picker's digits are checked and shown by fixed positions.
 */
#include "shared/ReplayRange.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "util/ServiceSettings.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

constexpr const char* kWholeDaySpan = "00:00-23:59";

std::string replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Everything before the first space, or the whole text where it has none.
std::string datePart(const std::string& serviceTime) { return serviceTime.substr(0, serviceTime.find(' ')); }

}  // namespace

ReplayRange ReplayRange::wholeDay(const std::string& slashedDate, bool dashedLabel) {
    return {slashedDate + " 00:00:00", slashedDate + " 23:59:59",
            (dashedLabel ? replaced(slashedDate, '/', '-') : slashedDate) + "   " + kWholeDaySpan};
}

ReplayRange ReplayRange::custom(const std::string& dashedDate, const std::string& span) {
    const std::string date = replaced(dashedDate, '-', '/');
    const auto dash = span.find('-');
    const std::string start = span.substr(0, dash);
    // A span without a dash uses its text for both ends: "08:30" gives 08:30:00 to 08:30:59.
    const std::string end = dash == std::string::npos ? start : span.substr(dash + 1);
    return {date + " " + start + ":00", date + " " + end + ":59", dashedDate + "   " + start + "-" + end};
}

std::optional<std::string> ReplayRange::presetDate(const std::string& nowtime, int daysBack) {
    const auto offset = ServiceSettings::serviceZoneOffset();
    auto base = SystemUtil::serviceDateFromString(nowtime, offset);
    // Where `nowtime` does not parse, the device clock's date stands in; without a clock or a
    // parsable clock date there is no day.
    if (!base) {
        auto clock = SystemUtil::getCurDate();
        if (!clock) return std::nullopt;
        base = SystemUtil::serviceDateFromString(*clock, offset);
        if (!base) return std::nullopt;
    }
    // Calendar days of the service's clock, which has no daylight saving.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*base + offset) -
                                          std::chrono::days(daysBack)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return std::string(text);
}

std::optional<std::string> ReplayRange::clockToday() {
    auto clock = SystemUtil::getCurDate();
    if (!clock) return std::nullopt;
    return replaced(datePart(*clock), '/', '-');
}

long ReplayRange::dayNumber(const std::string& dashedDate) {
    // Text shorter than ten characters or without dashes at positions 4 and 7 gives 0; anything
    // after the tenth character is ignored.
    if (dashedDate.size() < 10 || dashedDate[4] != '-' || dashedDate[7] != '-') return 0;
    std::string digits = dashedDate.substr(0, 4) + dashedDate.substr(5, 2) + dashedDate.substr(8, 2);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    return std::stol(digits);
}

ReplayRange::SpanCheck ReplayRange::checkSpan(const std::string& digits) {
    const std::string start = digits.substr(0, 4);
    const std::string end = digits.size() > 4 ? digits.substr(4, 4) : std::string();
    // Compared as text, which for four digits each is numeric order: "2400" passes and "2401"
    // fails. A missing end is empty and sorts before any start.
    if (start > "2400" || end > "2400") return SpanCheck::over24Hours;
    if (start > end) return SpanCheck::startAfterEnd;
    return SpanCheck::passes;
}

std::string ReplayRange::spanText(const std::string& digits) {
    // Missing digits become empty pieces, so "0830" shows as "08:30-:".
    const auto part = [&](std::size_t at) { return at < digits.size() ? digits.substr(at, 2) : std::string(); };
    return part(0) + ":" + part(2) + "-" + part(4) + ":" + part(6);
}

}  // namespace tracker
