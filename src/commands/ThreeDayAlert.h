#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "service/records/Car.h"

namespace tracker {

// The long-standby device's schedule: two segments, each showing a set of six interval
// buttons with their labels. The first set counts minutes (buttons 51 to 56, labels 76 to 81),
// the second hours (buttons 57 to 62, labels 70 to 75). At most one button is chosen across both.
class ThreeDayAlert : public platform::ui::View {
public:
    static constexpr int kFirstMinuteTag = 51;
    static constexpr int kFirstHourTag = 57;
    static constexpr int kCount = 6;

    ThreeDayAlert();

    const std::shared_ptr<platform::ui::View>& view1() const { return view1_; }
    const std::shared_ptr<platform::ui::View>& view2() const { return view2_; }
    const std::shared_ptr<platform::ui::SegmentedControl>& JinjiOrQianfu() const { return JinjiOrQianfu_; }
    const std::shared_ptr<platform::ui::Button>& time(int k) const { return time_.at(static_cast<std::size_t>(k)); }
    const std::shared_ptr<platform::ui::Button>& hour(int k) const { return hour_.at(static_cast<std::size_t>(k)); }

    // The standby interval table: the time sent for a button's tag, "" for any other tag.
    static std::string standbyTime(int buttonTag);
    // The button a label belongs to.
    static int buttonTagOfLabel(int labelTag);
    static bool isMinuteTag(int buttonTag) { return buttonTag >= kFirstMinuteTag && buttonTag < kFirstHourTag; }

    // Makes every button and label report its button to `newWorkClick`, reads the interval number
    // of the device's timing text into `threeWorkTime`, and chooses the device's interval, setting
    // `time` to it. A timing text that matches no button chooses none and leaves `time`.
    void setUp(const Car& car, int& threeWorkTime, std::string& time, std::function<void(int buttonTag)> newWorkClick);
    // Index 0 shows the minutes, any other the hours; the chosen button stays chosen.
    void segmentChange();
    // Chooses the button of the tag; every other button is unchosen.
    void choose(int buttonTag);
    std::optional<int> chosenTag() const;

private:
    std::shared_ptr<platform::ui::View> view1_, view2_;
    std::shared_ptr<platform::ui::SegmentedControl> JinjiOrQianfu_;
    std::array<std::shared_ptr<platform::ui::Button>, kCount> time_, hour_;
    std::array<std::shared_ptr<platform::ui::Label>, 2 * kCount> labels_;
};

}  // namespace tracker
