/*
 * Reads, checks and writes days as "yyyy-MM-dd". writtenDay only parses digits into the fields, so
 * a day such as month 13 passes it; calendarDay is the separate check that the fields form a real
 * date, and dayText writes them back zero-padded.
 */
#include "shell/WrittenDay.h"

#include <chrono>
#include <cstdio>

namespace tracker::shell {

using platform::ui::DateFields;

std::optional<DateFields> writtenDay(std::string_view text, DateFields at) {
    const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // Only ASCII digits count, so a sign or a space makes the text no day.
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is checked before digits runs, so all its indexes are in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (!year || !month || !day) return std::nullopt;
    // Only year, month and day are replaced; every other field of `at` is kept.
    at.year = *year;
    at.month = *month;
    at.day = *day;
    return at;
}

bool calendarDay(const DateFields& day) {
    // ok() rejects days such as 2023-02-29 or month 0.
    return std::chrono::year_month_day{std::chrono::year(day.year), std::chrono::month(static_cast<unsigned>(day.month)),
                                       std::chrono::day(static_cast<unsigned>(day.day))}
        .ok();
}

std::string dayText(const DateFields& day) {
    char text[40];  // room for any int in every field
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

}  // namespace tracker::shell
