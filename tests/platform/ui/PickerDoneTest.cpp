/*
 * Checks that a picker's 完成 button reports the picker's tag and its selected texts to the done
 * delegate, and that the picker leaves the window only when remove is called. RecordingScreen
 * stores each report as tag:result, and UiDriver taps the button by its visible text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

class RecordingScreen : public PickerDoneDelegate {
public:
    void pickerDone(View& picker, const std::string& result) override {
        results.push_back(std::to_string(picker.tag()) + ":" + result);
    }
    std::vector<std::string> results;
};

class PickerDoneTest : public support::KeyWindowFixture {
protected:
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
    UiDriver driver;
};

TEST_F(PickerDoneTest, TheDoneButtonReportsTheSelectedTextsJoinedAndTheScreenRemovesThePicker) {
    auto picker = std::make_shared<PickerView>();
    picker->setTag(7);
    // Three wheels, the middle one holding a single empty text, so the joined result has no
    // separators: 02, empty and 10 give 0210.
    picker->setColumns({{"00", "01", "02"}, {""}, {"10", "11"}});
    picker->setDoneDelegate(screen);
    picker->show();
    ASSERT_EQ(picker->superview(), window.get());
    // The picker's bottom edge meets the window's bottom.
    EXPECT_EQ(picker->frame().y + picker->frame().height, window->frame().height);
    EXPECT_EQ(picker->titleForRow(1, 0), "01");
    // Row 3 of a three-row wheel has no title.
    EXPECT_EQ(picker->titleForRow(3, 0), std::nullopt);

    // Row 2 of wheel 0 is "02", as titleForRow(1, 0) being "01" shows the argument order.
    picker->userSelectRow(2, 0);  // the last wheel is not moved: its first text counts
    ASSERT_TRUE(driver.tapText("完成"));
    EXPECT_EQ(screen->results, std::vector<std::string>{"7:0210"});
    picker->remove();
    EXPECT_FALSE(picker->superview());
}

TEST_F(PickerDoneTest, TheDatePickerReportsItsDateAsText) {
    auto picker = std::make_shared<DatePicker>();
    picker->setTag(3);
    picker->setDatePickerMode(DatePicker::Mode::Date);
    picker->setDateFields({2016, 2, 29, 8, 5, 0});
    picker->setDoneDelegate(screen);
    picker->show();
    ASSERT_TRUE(driver.tapText("完成"));
    // Date mode still reports every field of the date and time, zero-padded.
    EXPECT_EQ(screen->results, std::vector<std::string>{"3:2016-02-29 08:05:00"});
}

}  // namespace
}  // namespace platform::ui
