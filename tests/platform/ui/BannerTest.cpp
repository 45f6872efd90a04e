/*
 * Tests Banner, a one-at-a-time overlay on the key window that shows error or info text and
 * removes itself after two seconds of loop time. Banner::current returns the banner on screen, or
 * null when there is none. Showing a new banner replaces the old one and starts a fresh two-second
 * timer.
 */
#include "platform/ui/Banner.h"

#include <gtest/gtest.h>

#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

using namespace std::chrono_literals;

class BannerTest : public support::KeyWindowFixture {};

TEST_F(BannerTest, HidesItselfAfterTwoSeconds) {
    Banner::showError("加载失败，网络通讯异常");
    auto banner = Banner::current();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), "加载失败，网络通讯异常");
    EXPECT_EQ(banner->style(), BannerStyle::Error);
    EXPECT_EQ(banner->superview(), window.get());
    EXPECT_EQ(banner->frame().width, 320);

    // At 1999ms the banner is still up; the extra 1ms reaches the 2000ms mark and hides it.
    loop->advance(1999ms);
    EXPECT_EQ(Banner::current(), banner);
    loop->advance(1ms);
    EXPECT_FALSE(Banner::current());
    EXPECT_TRUE(window->overlays().empty());
}

TEST_F(BannerTest, ANewBannerReplacesTheShownOneAndGetsItsOwnTwoSeconds) {
    Banner::showInfo("按时间排序");
    loop->advance(1500ms);
    Banner::showError("加载失败，网络通讯异常");
    EXPECT_EQ(window->overlays().size(), 1u);

    // Timeline: the second banner appears at 1500ms. At 2500ms the first banner's 2000ms deadline
    // has passed, but the second's, at 3500ms, has not. At 3500ms the second banner goes too.
    loop->advance(1000ms);  // the first banner's time is up, the second's is not
    ASSERT_TRUE(Banner::current());
    EXPECT_EQ(Banner::current()->text(), "加载失败，网络通讯异常");
    loop->advance(1000ms);
    EXPECT_FALSE(Banner::current());
}

TEST_F(BannerTest, StylesDifferInColour) {
    auto error = Banner::showError("e");
    auto info = Banner::showInfo("i");
    EXPECT_EQ(info->style(), BannerStyle::Info);
    // The test only requires the two styles to differ in colour; it fixes no particular colours.
    EXPECT_NE(error->backgroundColor(), info->backgroundColor());
}

}  // namespace
}  // namespace platform::ui
