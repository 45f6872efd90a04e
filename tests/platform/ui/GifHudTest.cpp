/*
 * Checks the GIF HUD's static show and dismiss calls against the fixture's key window. With the
 * overlay, the HUD fills the window's bounds; without it, only a smaller box shows, and a name the
 * image store lacks leaves no gif name. The fixture's destructor dismisses the HUD, so no test
 * leaves one behind for the next.
 */
#include "platform/ui/GifHud.h"

#include <gtest/gtest.h>

#include "platform/ui/ImageStore.h"
#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

class GifHudTest : public support::KeyWindowFixture {
protected:
    ~GifHudTest() override { GifHud::dismiss(); }
};

TEST_F(GifHudTest, TheOverlayCoversTheWindowUntilDismissed) {
    // A null install puts the shared store back over the project's own resources, where this gif
    // name is listed.
    ImageStore::install(nullptr);
    GifHud::setGifWithImageName("努力加载小动画@2x.gif");
    GifHud::showWithOverlay();
    auto hud = GifHud::current();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->gifName(), "努力加载小动画@2x.gif");
    EXPECT_TRUE(hud->hasOverlay());
    EXPECT_EQ(hud->frame(), window->bounds());

    GifHud::dismiss();
    EXPECT_FALSE(GifHud::current());
    EXPECT_TRUE(window->overlays().empty());
}

TEST_F(GifHudTest, WithoutTheOverlayOnlyTheBoxIsShownAndAMissingGifShowsNoImage) {
    GifHud::setGifWithImageName("no-such.gif");
    GifHud::show();
    auto hud = GifHud::current();
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->gifName());
    EXPECT_FALSE(hud->hasOverlay());
    EXPECT_LT(hud->frame().width, window->bounds().width);
}

TEST_F(GifHudTest, DismissWithoutShowIsHarmless) {
    GifHud::dismiss();
    EXPECT_FALSE(GifHud::current());
}

}  // namespace
}  // namespace platform::ui
