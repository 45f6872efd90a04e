/*
 * Tests AppHelper's single shared HUD and its title label. showHUD puts one dimmed, window-sized
 * indicator over the key window, with a spinning spinner and a label under it. A second showHUD
 * replaces the first, and removeHUD stops the spinner and clears the window's overlays, doing
 * nothing when no HUD is shown. The fixture's teardown removes any HUD, so none is left for the
 * next test.
 */
#include "util/AppHelper.h"

#include <gtest/gtest.h>

#include "support/KeyWindowFixture.h"

namespace tracker {
namespace {

using platform::ui::Hud;

class AppHelperTest : public support::KeyWindowFixture {
protected:
    ~AppHelperTest() override { AppHelper::removeHUD(); }
};

TEST_F(AppHelperTest, ShowHUDPutsATextedIndicatorOverTheWindow) {
    AppHelper::showHUD("正在搜索，请稍等...");
    auto shown = Hud::visible();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], AppHelper::hud());
    EXPECT_EQ(shown[0]->labelText(), "正在搜索，请稍等...");
    EXPECT_EQ(shown[0]->frame(), window->bounds());
    EXPECT_TRUE(shown[0]->dimBackground());
    // A turning spinner with the label under it.
    const auto spinner = shown[0]->indicator();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isVisibleInTree());
    // The text label is the last subview of the spinner's parent, and its top lies at or below the
    // spinner's bottom.
    const auto label = std::dynamic_pointer_cast<platform::ui::Label>(spinner->superview()->subviews().back());
    ASSERT_TRUE(label);
    EXPECT_GE(label->frame().y, spinner->frame().maxY());

    AppHelper::removeHUD();
    // Removal stops the spinner as well as taking the HUD off the window.
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(Hud::visible().empty());
    EXPECT_TRUE(window->overlays().empty());
}

TEST_F(AppHelperTest, RemoveHUDWithNothingShownDoesNothing) {
    AppHelper::removeHUD();
    // A second call on an empty window must still do nothing.
    AppHelper::removeHUD();
    EXPECT_TRUE(window->overlays().empty());
}

TEST_F(AppHelperTest, ASecondShowHUDLeavesNoIndicatorBehind) {
    AppHelper::showHUD("正在搜索，请稍等...");
    auto first = AppHelper::hud();
    AppHelper::showHUD("正在注册，请稍等...");
    // The replaced HUD is taken off, not left under the new one.
    EXPECT_FALSE(first->isShown());
    ASSERT_EQ(Hud::visible().size(), 1u);
    EXPECT_EQ(Hud::visible()[0]->labelText(), "正在注册，请稍等...");

    AppHelper::removeHUD();
    EXPECT_TRUE(Hud::visible().empty());
}

// The label is 200 by 44, white and centred, whatever text it gets.
TEST_F(AppHelperTest, TitleViewIsAWhiteCentredLabel) {
    auto label = AppHelper::setTitleView("设备列表");
    EXPECT_EQ(label->text(), "设备列表");
    EXPECT_EQ(label->frame(), (platform::ui::Rect{0, 0, 200, 44}));
    EXPECT_EQ(label->textColor(), platform::ui::Color::white());
    EXPECT_EQ(label->textAlignment(), platform::ui::TextAlignment::Center);
    // The title font is not installed here, so the label keeps its default font.
    EXPECT_EQ(label->font(), platform::ui::Label().font());
}

}  // namespace
}  // namespace tracker
