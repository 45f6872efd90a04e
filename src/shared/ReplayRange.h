#pragma once

#include <optional>
#include <string>

namespace tracker {

// The texts of a replay range: the days the presets stand for, the custom date and span checks
// and the range as it is sent ("yyyy/MM/dd HH:mm:ss") and shown.
class ReplayRange {
public:
    enum class SpanCheck { passes, over24Hours, startAfterEnd };

    std::string timestart;
    std::string timeend;
    std::string label;

    // A whole day, the date given as "yyyy/MM/dd"; the label writes it with dashes or as given.
    static ReplayRange wholeDay(const std::string& slashedDate, bool dashedLabel);
    // A custom range: the date "yyyy-MM-dd" and the span "HH:mm-HH:mm".
    static ReplayRange custom(const std::string& dashedDate, const std::string& span);

    // The day `daysBack` days before the service time `nowtime` ("yyyy/MM/dd"); when `nowtime` is
    // not such a time, the day before the clock's today; no day without either.
    static std::optional<std::string> presetDate(const std::string& nowtime, int daysBack);
    // The clock's today as the service's wall date, "yyyy-MM-dd"; none without a clock.
    static std::optional<std::string> clockToday();
    // "yyyy-MM-dd..." as the number yyyyMMdd; 0 for anything else.
    static long dayNumber(const std::string& dashedDate);

    // The span picker's eight digits (start hour, minute, end hour, minute).
    static SpanCheck checkSpan(const std::string& digits);
    static std::string spanText(const std::string& digits);
};

}  // namespace tracker
