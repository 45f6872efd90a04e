#pragma once

#include <chrono>
#include <optional>

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/PickerDoneDelegate.h"

namespace platform::ui {

// A date in local time, field by field.
struct DateFields {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateFields&) const = default;
};

// Picks a date, a time or both. The date stays within the minimum and maximum, or where the
// picker has none, within the years its wheels run over (1900 to 2199); value-changed is sent for
// a user pick only. Shown at the bottom of the window its done button reports the date
// as "yyyy-MM-dd HH:mm:ss" in local time.
class DatePicker : public Control {
public:
    using Date = std::chrono::system_clock::time_point;
    enum class Mode { Time, Date, DateAndTime };

    explicit DatePicker(Rect frame = {});

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode m) { mode_ = m; }
    Date date() const { return date_; }
    void setDate(Date d, bool animated = false);
    DateFields dateFields() const;
    void setDateFields(const DateFields& f);
    const std::optional<Date>& minimumDate() const { return min_; }
    void setMinimumDate(std::optional<Date> d);
    const std::optional<Date>& maximumDate() const { return max_; }
    void setMaximumDate(std::optional<Date> d);
    // The first and the last day the picker offers (the days of its earliest and latest date).
    DateFields firstDay() const;
    DateFields lastDay() const;
    // Whether the year, month and day of the fields name a day of the calendar from the first day
    // to the last.
    bool offersDay(const DateFields& day) const;

    void userPick(Date d);

    void setDoneDelegate(std::weak_ptr<PickerDoneDelegate> d) { doneDelegate_ = std::move(d); }
    std::string resultText() const;
    void show();
    // The done button: tells the done delegate the result; the screen removes the picker.
    void done();
    void remove() { removeFromSuperview(); }

    static DateFields toFields(Date d);
    static Date fromFields(const DateFields& f);

private:
    Date clamp(Date d) const;
    Date earliest() const;
    Date latest() const;

    Mode mode_ = Mode::DateAndTime;
    Date date_;
    std::optional<Date> min_;
    std::optional<Date> max_;
    std::weak_ptr<PickerDoneDelegate> doneDelegate_;
};

}  // namespace platform::ui
