/*
 * Holds a date at second precision, kept between an optional minimum and maximum. Without them the
 * range is 1900-01-01 00:00:00 to 2199-12-31 23:59:59 local time. Every setter clamps, but only
 * userPick sends ValueChanged. Fields convert both ways through the local time zone with
 * localtime_r and mktime. show presents the picker through PickerToolbar, and done hands
 * resultText to the done delegate.
 */
#include "platform/ui/DatePicker.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/ui/PickerToolbar.h"

namespace platform::ui {

// Starts at the current time with the fractional seconds dropped.
DatePicker::DatePicker(Rect frame)
    : Control(frame), date_(std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now())) {}

namespace {

// The years of the wheels of a picker without a minimum or maximum: any date a person picks, and
// well within what the clock can count.
constexpr DateFields kFirstWheelDay{1900, 1, 1, 0, 0, 0};
constexpr DateFields kLastWheelDay{2199, 12, 31, 23, 59, 59};

// Orders by year, then month, then day, ignoring the time of day.
auto dayOrder(const DateFields& f) { return std::tie(f.year, f.month, f.day); }

}  // namespace

// The defaults are converted again through mktime on each call, so they follow the local zone.
DatePicker::Date DatePicker::earliest() const { return min_.value_or(fromFields(kFirstWheelDay)); }

DatePicker::Date DatePicker::latest() const { return max_.value_or(fromFields(kLastWheelDay)); }

DatePicker::Date DatePicker::clamp(Date d) const {
    // If the minimum is set after the maximum, the second check wins and the result is the
    // maximum.
    if (d < earliest()) d = earliest();
    if (d > latest()) d = latest();
    return d;
}

DateFields DatePicker::firstDay() const { return toFields(earliest()); }

DateFields DatePicker::lastDay() const { return toFields(latest()); }

bool DatePicker::offersDay(const DateFields& day) const {
    const std::chrono::year_month_day calendar{std::chrono::year(day.year),
                                               std::chrono::month(static_cast<unsigned>(day.month)),
                                               std::chrono::day(static_cast<unsigned>(day.day))};
    // Rejects days that do not exist, such as February 30 or day 0.
    if (!calendar.ok()) return false;
    const auto first = firstDay();
    const auto last = lastDay();
    // Compares whole days, so a day is offered even when the minimum falls late on it or the
    // maximum early on it.
    return dayOrder(first) <= dayOrder(day) && dayOrder(day) <= dayOrder(last);
}

// The second parameter is ignored.
void DatePicker::setDate(Date d, bool) { date_ = clamp(d); }

DateFields DatePicker::dateFields() const { return toFields(date_); }

// mktime normalises out-of-range fields before clamping, so month 13 becomes January of the next
// year.
void DatePicker::setDateFields(const DateFields& f) { setDate(fromFields(f)); }

void DatePicker::setMinimumDate(std::optional<Date> d) {
    min_ = d;
    // Narrowing the range moves the current date inside it without sending ValueChanged.
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> d) {
    max_ = d;
    date_ = clamp(date_);
}

void DatePicker::userPick(Date d) {
    date_ = clamp(d);
    // The event goes out only after the date is clamped, so actions read the date the picker
    // keeps.
    sendActions(ControlEvent::ValueChanged);
}

DateFields DatePicker::toFields(Date d) {
    const std::time_t t = std::chrono::system_clock::to_time_t(d);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DatePicker::Date DatePicker::fromFields(const DateFields& f) {
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A value of -1 lets mktime decide whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string DatePicker::resultText() const {
    const auto f = dateFields();
    char text[80];  // room for any int in every field, so the text is never cut
    // Example: fields 987, 3, 4, 5, 6, 7 print as "0987-03-04 05:06:07".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

void DatePicker::show() { PickerToolbar::present(std::static_pointer_cast<DatePicker>(shared_from_this())); }

void DatePicker::done() {
    // Keeps the picker alive in case the delegate drops the last other reference to it.
    auto keep = shared_from_this();
    if (auto d = doneDelegate_.lock()) d->pickerDone(*this, resultText());
}

}  // namespace platform::ui
