/*
 * Tests behaviour shared by controls. Value-changed targets fire only for user actions (userMove,
 * userToggle, userSelectSegment) and never for programmatic setters. Slider values clamp to their
 * range. Button images and titles fall back to their normal-state values. A control's action may
 * remove the control from its superview while its actions are running.
 */
#include "platform/ui/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"

namespace platform::ui {
namespace {

// Counts value-changed events of a control.
template <class T>
std::shared_ptr<int> countChanges(T& control) {
    // The counter is a shared_ptr, so the lambda stored in the control keeps it alive after this
    // helper returns.
    auto count = std::make_shared<int>(0);
    control.addTarget(ControlEvent::ValueChanged, [count](Control&) { ++*count; });
    return count;
}

TEST(ControlTest, SliderReportsUserMovesOnlyAndStaysInRange) {
    auto slider = std::make_shared<Slider>();
    slider->setMinimumValue(0);
    slider->setMaximumValue(4);
    auto changes = countChanges(*slider);

    slider->setValue(3);
    // A value of 9 clamps to the maximum of 4, with no change event.
    slider->setValue(9);
    EXPECT_EQ(*changes, 0);
    EXPECT_EQ(slider->value(), 4);

    slider->userMove(2.5);
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(slider->value(), 2.5);
    // A move to -1 clamps to the minimum of 0 and still counts as the second change.
    slider->userMove(-1);
    EXPECT_EQ(slider->value(), 0);

    slider->setValue(3);
    // Narrowing the maximum below 3 pulls the value down to 2 without an event, so the count stays
    // at 2 from the two user moves.
    slider->setMaximumValue(2);
    EXPECT_EQ(slider->value(), 2) << "a narrowed range pulls the value in";
    EXPECT_EQ(*changes, 2);
}

TEST(ControlTest, SwitchReportsUserTogglesOnly) {
    auto sw = std::make_shared<Switch>();
    auto changes = countChanges(*sw);
    sw->setOn(true);
    EXPECT_EQ(*changes, 0);
    sw->userToggle();
    // setOn(true) followed by one toggle leaves the switch off.
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(*changes, 1);
}

TEST(ControlTest, SegmentReportsAUserChoiceOfAnotherSegment) {
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"按时间", "按名称"});
    auto changes = countChanges(*seg);
    seg->setSelectedSegmentIndex(0);
    seg->userSelectSegment(0);
    EXPECT_EQ(*changes, 0) << "the segment already chosen";
    seg->userSelectSegment(1);
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    EXPECT_EQ(*changes, 1);
    seg->setSelectedSegmentIndex(5);
    // Index 5 is beyond the two segments, so the control gives kNoSegment rather than clamping to
    // the last segment.
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
}

TEST(ControlTest, ButtonStateFallsBackToNormalValues) {
    Button b;
    b.setTitle("登录");
    b.setImage("check_off.png");
    b.setImage("check_on.png", ControlState::Selected);
    EXPECT_EQ(b.currentImage(), "check_off.png");
    b.setSelected(true);
    EXPECT_EQ(b.currentImage(), "check_on.png");
    EXPECT_EQ(b.currentTitle(), "登录");
    b.setEnabled(false);
    // Disabled wins over selected in state(). With no disabled image set, currentImage falls back
    // to the normal one.
    EXPECT_EQ(b.state(), ControlState::Disabled);
    EXPECT_EQ(b.currentImage(), "check_off.png");
}

TEST(ControlTest, AnActionMayRemoveTheControlSafely) {
    auto parent = std::make_shared<View>();
    auto button = std::make_shared<Button>();
    parent->addSubview(button);
    std::weak_ptr<Button> weak = button;
    int ran = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&ran](Control& sender) { sender.removeFromSuperview(); ++ran; });
    button->addTarget(ControlEvent::TouchUpInside, [&ran](Control&) { ++ran; });
    button.reset();
    // The temporary returned by weak.lock() keeps the button alive through sendActions, so the
    // second action still runs after the first has removed the button. Once the call ends, nothing
    // owns the button.
    weak.lock()->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace platform::ui
