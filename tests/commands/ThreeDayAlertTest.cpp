/*
 * Tests the work-mode dialog of the order screen. Static tag tables map buttons 51 to 62 to
 * interval strings and pair label tags with their buttons. The device's state and timing choose
 * the segment, the chosen button and the pending time. The fixture opens the screen with a model,
 * state and timing, then taps 工作模式. reReadFinds answers a refreshed selTerGZ read so that the
 * dialog can be opened again on new values.
 */
#include <optional>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "commands/ThreeDayAlert.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing_commands {
namespace {

TEST(ThreeDayAlertTableTest, EachButtonSendsItsIntervalAndEachLabelChoosesItsButton) {
    const std::vector<std::string> times = {"5", "10", "30", "60", "180", "1440", "1", "3", "12", "24", "72", "168"};
    // Buttons 51 to 62 map in order onto the twelve strings, and any tag outside that range gives
    // an empty string.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(ThreeDayAlert::standbyTime(51 + k), times[static_cast<std::size_t>(k)]);
    EXPECT_EQ(ThreeDayAlert::standbyTime(50), "");
    EXPECT_EQ(ThreeDayAlert::standbyTime(63), "");
    // The endpoints show labels 76 to 81 pairing with buttons 51 to 56, and labels 70 to 75
    // pairing with buttons 57 to 62.
    EXPECT_EQ(ThreeDayAlert::buttonTagOfLabel(76), 51);
    EXPECT_EQ(ThreeDayAlert::buttonTagOfLabel(81), 56);
    EXPECT_EQ(ThreeDayAlert::buttonTagOfLabel(70), 57);
    EXPECT_EQ(ThreeDayAlert::buttonTagOfLabel(75), 62);
}

class ThreeDayAlertTest : public OrderVCCommandsFixture {
protected:
    void openSchedule(const std::string& state, const std::string& timing) {
        openAll({{Car::model, "ZE03Dudiz"}, {Car::carstate, "静止"}, {Car::state, state}, {Car::gztime03ddj, timing}});
        openAgain();
    }
    void openAgain() {
        // Any open dialog is closed first, so the setting tap opens a fresh dialog that reads the
        // current values.
        if (dialog()) dialog()->close();
        tapSetting("工作模式");
        ASSERT_TRUE(screen->dialogs().threeDayView());
    }
    // The device read again finds `state` and `timing`.
    void reReadFinds(const std::string& state, const std::string& timing) {
        // The refresh sends selTerGZ, and the answer carries the new commstate and gztime03ddj.
        screen->getInfoRefresh();
        ASSERT_TRUE(answer("selTerGZ", "1",
                           "<item><model>ZE03Dudiz</model><carstate>静止</carstate><commstate>" + state +
                               "</commstate><gztime03ddj>" + timing + "</gztime03ddj></item>"));
    }
    int segment() const { return screen->dialogs().threeDayView()->JinjiOrQianfu()->selectedSegmentIndex(); }
    std::optional<int> chosen() const { return screen->dialogs().threeDayView()->chosenTag(); }
};

TEST_F(ThreeDayAlertTest, TheDevicesTimingChoosesItsSegmentAndButton) {
    struct Case {
        std::string state, timing;
        int segment;
        std::optional<int> button;
        std::string time;
    };
    // State 1 shows segment 0 and state 2 shows segment 1. A timing with no matching button in the
    // shown set, such as 5分钟 or 6小时 under state 2, chooses no button and leaves the time empty.
    const std::vector<Case> cases = {
        {"1", "1小时", 0, 54, "60"}, {"2", "1小时", 1, 57, "1"},  {"2", "24小时", 1, 60, "24"},
        {"2", "3天", 1, 61, "72"},   {"2", "7天", 1, 62, "168"},  {"1", "1天", 0, 54, "60"},
        {"1", "5分钟", 0, 51, "5"},  {"2", "5分钟", 1, {}, ""},   {"2", "6小时", 1, {}, ""},
    };
    for (const auto& c : cases) {
        // A new screen for each case keeps the choice of an earlier case from carrying over.
        screen = std::make_shared<OrderVC>();
        openSchedule(c.state, c.timing);
        const std::string name = c.state + " " + c.timing;
        EXPECT_EQ(segment(), c.segment) << name;
        // Only the view of the selected segment is visible.
        EXPECT_EQ(screen->dialogs().threeDayView()->view1()->isHidden(), c.segment != 0) << name;
        EXPECT_EQ(screen->dialogs().threeDayView()->view2()->isHidden(), c.segment == 0) << name;
        EXPECT_EQ(chosen(), c.button) << name;
        EXPECT_EQ(screen->pending().time, c.time) << name;
        dialog()->close();
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(ThreeDayAlertTest, ATimingWithoutUnitKeepsTheLastIntervalAndTime) {
    openSchedule("1", "30分钟");
    EXPECT_EQ(chosen(), 53);
    reReadFinds("1", "30");
    openAgain();
    // The bare "30" is still read as the work time, while the chosen button stays the one from
    // 30分钟.
    EXPECT_EQ(screen->threeWorkTime(), 30);
    EXPECT_EQ(chosen(), 53);
    reReadFinds("2", "30");
    openAgain();
    // Under state 2 with no unit, no button is chosen, but the pending time is kept.
    EXPECT_EQ(chosen(), std::nullopt);
    EXPECT_EQ(screen->pending().time, "30") << "the time of the earlier opening";
}

TEST_F(ThreeDayAlertTest, LabelsChooseAsTheirButtonsAndOneButtonAtMostIsChosen) {
    openSchedule("2", "1小时");
    platform::ui::UiDriver driver(window);
    // Label 72 chooses button 59 (72 − 13), which sends "12" and clears the button chosen before
    // it.
    ASSERT_TRUE(driver.tap(screen->dialogs().threeDayView()->view2()->viewWithTag(72)));
    EXPECT_EQ(chosen(), 59);
    EXPECT_EQ(screen->pending().time, "12");
    EXPECT_FALSE(screen->dialogs().threeDayView()->hour(0)->isSelected());
    ASSERT_TRUE(driver.chooseSegment(screen->dialogs().threeDayView()->JinjiOrQianfu(), 0));
    EXPECT_FALSE(screen->dialogs().threeDayView()->view1()->isHidden());
    EXPECT_TRUE(screen->dialogs().threeDayView()->view2()->isHidden());
    EXPECT_EQ(chosen(), 59) << "the segment only changes what is shown";
    // Label 80 in the other view chooses button 55 (80 − 25).
    ASSERT_TRUE(driver.tap(screen->dialogs().threeDayView()->view1()->viewWithTag(80)));
    EXPECT_EQ(chosen(), 55);
    EXPECT_EQ(screen->pending().time, "180");
    ASSERT_TRUE(driver.tap(screen->dialogs().threeDayView()->time(5)));
    EXPECT_EQ(chosen(), 56);
    EXPECT_EQ(screen->pending().time, "1440");
    // The chosen button shows the checked image in its selected state.
    EXPECT_EQ(screen->dialogs().threeDayView()->time(5)->image(platform::ui::ControlState::Selected), "checkbox_on.png");
}

}  // namespace
}  // namespace tracker::testing_commands
