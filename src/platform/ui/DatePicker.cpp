#include "platform/ui/DatePicker.h"

#include <cstdio>
#include <ctime>

#include "platform/ui/PickerToolbar.h"

namespace platform::ui {

DatePicker::DatePicker(Rect frame)
    : Control(frame), date_(std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now())) {}

DatePicker::Date DatePicker::clamp(Date d) const {
    if (min_ && d < *min_) d = *min_;
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(Date d, bool) { date_ = clamp(d); }

DateFields DatePicker::dateFields() const { return toFields(date_); }

void DatePicker::setDateFields(const DateFields& f) { setDate(fromFields(f)); }

void DatePicker::setMinimumDate(std::optional<Date> d) {
    min_ = d;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> d) {
    max_ = d;
    date_ = clamp(date_);
}

void DatePicker::userPick(Date d) {
    date_ = clamp(d);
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
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string DatePicker::resultText() const {
    const auto f = dateFields();
    char text[80];  // room for any int in every field, so the text is never cut
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

void DatePicker::show() { PickerToolbar::present(std::static_pointer_cast<DatePicker>(shared_from_this())); }

void DatePicker::done() {
    auto keep = shared_from_this();
    if (auto d = doneDelegate_.lock()) d->pickerDone(*this, resultText());
}

}  // namespace platform::ui
