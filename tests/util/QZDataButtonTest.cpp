/*
 * Checks the QZDataButton factory: it sets the frame, the title and background for the normal
 * state, and wires the action so it runs on release only. The test also checks that data stored on
 * the button comes back as the same shared pointer.
 */
#include "util/QZDataButton.h"

#include <gtest/gtest.h>

namespace tracker {
namespace {

TEST(QZDataButton, FactoryButtonActsOnReleaseAndCarriesData) {
    int taps = 0;
    auto button = QZDataButton::dataButtonWithTilte("绑定", {10, 20, 80, 30},
                                                    [&taps](platform::ui::Control&) { ++taps; }, "btn_bg");
    EXPECT_EQ(button->frame(), (platform::ui::Rect{10, 20, 80, 30}));
    EXPECT_EQ(button->title(platform::ui::ControlState::Normal), "绑定");
    EXPECT_EQ(button->backgroundImage(platform::ui::ControlState::Normal), "btn_bg");

    button->sendActions(platform::ui::ControlEvent::TouchDown);
    // TouchDown alone does not run the action.
    EXPECT_EQ(taps, 0);
    button->sendActions(platform::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);

    auto shared = std::make_shared<std::string>("car-7");
    button->setData(shared);
    // The stored std::any holds the very same shared pointer, not a copy of its string.
    EXPECT_EQ(std::any_cast<std::shared_ptr<std::string>>(button->data()), shared);
}

}  // namespace
}  // namespace tracker
