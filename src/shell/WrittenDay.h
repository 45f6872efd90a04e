#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/DatePicker.h"

namespace tracker::shell {

// Days as a command writes them, "yyyy-MM-dd".

// The day of a text "yyyy-MM-dd" and nothing more, at the time of day of `at`; none for another
// text. Whether it is a day of the calendar is for calendarDay to say.
std::optional<platform::ui::DateFields> writtenDay(std::string_view text, platform::ui::DateFields at);
bool calendarDay(const platform::ui::DateFields& day);
std::string dayText(const platform::ui::DateFields& day);

}  // namespace tracker::shell
