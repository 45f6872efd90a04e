/*
 * Tests XRControl's text checks, stored values, sizing, time text, image scaling, and the messages
 * and dialling it puts on screen. The table-driven checks need no window, and the stored values go
 * to an in-memory preferences store installed by that test. The screen tests use a key-window
 * fixture with fixed device facts that a test can change, such as whether the device is a tablet.
 * Messages are checked through the alerts, toast and HUD currently visible, and dialling through
 * the web views added to a given view.
 */
#include "util/XRControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/MemoryPreferences.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebView.h"
#include "util/SystemUtil.h"
#include "support/KeyWindowFixture.h"

namespace tracker {
namespace {

TEST(XRControl, Validators) {
    struct Case {
        std::string text;
        bool phone, number, numberAndString, chinese;
    };
    // checkPhoneNumber wants eleven ASCII digits starting with 1. isNumber accepts leading blanks
    // and a sign but not empty text. isNumberAndString takes only ASCII letters and digits.
    // isContainChinese is true when any character lies in U+4E00 to U+9FFF.
    const Case cases[] = {
        {"13800138000", true, true, true, false},
        {"138001380001", false, true, true, false},
        {"23800138000", false, true, true, false},
        {"1380013800a", false, false, true, false},
        {"", false, false, false, false},
        {"abc123", false, false, true, false},
        {"abc 123", false, false, false, false},
        {"  -42", false, true, false, false},
        {"\xE4\xB8\x80", false, false, false, true},  // U+4E00, the first ideograph
        {"a\xE4\xB8\x81", false, false, false, true},  // U+4E01
        {"\xE9\xBF\xBE", false, false, false, true},  // U+9FFE
        {"\xE9\xBF\xBF", false, false, false, true},  // U+9FFF
        {"\xE4\xB7\xBF", false, false, false, false},  // U+4DFF, just before the block
        {"\xEA\x80\x80", false, false, false, false},  // U+A000, just after it
        {"１２３", false, false, false, false},         // full-width digits are no ASCII
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XRControl::checkPhoneNumber(c.text), c.phone) << c.text;
        EXPECT_EQ(XRControl::isNumber(c.text), c.number) << c.text;
        EXPECT_EQ(XRControl::isNumberAndString(c.text), c.numberAndString) << c.text;
        EXPECT_EQ(XRControl::isContainChinese(c.text), c.chinese) << c.text;
    }
}

TEST(XRControl, StoredValues) {
    platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
    EXPECT_EQ(XRControl::getLocalData("never"), std::nullopt);
    // The value comes first and the key second, and a second save under the same key replaces the
    // first.
    XRControl::saveLocalData("v1", "k");
    XRControl::saveLocalData("v2", "k");
    EXPECT_EQ(XRControl::getLocalData("k"), "v2");
    XRControl::removeLocalData("k");
    EXPECT_EQ(XRControl::getLocalData("k"), std::nullopt);
}

TEST(XRControl, SizesAndTimes) {
    const platform::ui::Size max{200, 100};
    // Without text or without a font the size is zero; a measured size is rounded up to whole
    // points.
    EXPECT_EQ(XRControl::labelAutoCalculateRectWithFontMaxSize(std::nullopt, platform::ui::Font::system(14), max),
              platform::ui::Size{});
    EXPECT_EQ(XRControl::labelAutoCalculateRectWithFontMaxSize("abc", std::nullopt, max), platform::ui::Size{});
    const auto size = XRControl::labelAutoCalculateRectWithFontSizeMaxSize("轨迹回放 abc", 14, max);
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(size.width, std::ceil(size.width));
    EXPECT_EQ(size.height, std::ceil(size.height));

    SystemUtil::setLocalTimeZone("Asia/Shanghai");
    // The instant is 01:05 UTC on 15 March 2024, which is 09:05 in Shanghai; the zone is reset
    // afterwards so later tests see the default.
    const std::chrono::sys_seconds date = std::chrono::sys_days(std::chrono::year(2024) / 3 / 15) + std::chrono::minutes(65);
    EXPECT_EQ(XRControl::stringFromDateWithHourAndMinute(date), "09:05");
    SystemUtil::setLocalTimeZone(std::nullopt);
}

TEST(XRControl, ImageScaledToASize) {
    const auto red = platform::ui::Color::rgb(1, 0, 0);
    const auto image = platform::ui::Image::filled(40, 20, red, 0, 2);  // 20 x 10 points
    ASSERT_TRUE(image);
    // The image is stretched to 5 by 30 points whatever its 2:1 shape, so even the far corner
    // keeps the fill colour; a zero width gives no image.
    const auto scaled = XRControl::imageWithImage(*image, {5, 30});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), (platform::ui::Size{5, 30}));
    EXPECT_EQ(scaled->pixel(0, 0), red);
    EXPECT_EQ(scaled->pixel(4, 29), red) << "the whole image, stretched";
    EXPECT_FALSE(XRControl::imageWithImage(*image, {0, 30}));
}

class XRControlScreen : public support::KeyWindowFixture {
protected:
    // The fixed device facts are installed before each test and removed after it, so a change such
    // as tablet below does not outlive the test.
    void SetUp() override { platform::kits::installDeviceInfo(facts); }
    void TearDown() override { platform::kits::installDeviceInfo(nullptr); }

    std::shared_ptr<platform::kits::FixedDeviceInfo> facts = std::make_shared<platform::kits::FixedDeviceInfo>();
};

TEST_F(XRControlScreen, ShowMessageByType) {
    // Empty or absent text puts up nothing, whatever the type.
    for (int type : {0, 1, 2, 3}) XRControl::showMessage("", type);
    XRControl::showMessage(std::nullopt, 0);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(platform::ui::Toast::current(), nullptr);
    EXPECT_TRUE(platform::ui::Hud::visible().empty());

    XRControl::showMessage("请稍候", 0);
    ASSERT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
    const auto alert = platform::ui::AlertView::visibleAlerts().back();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请稍候");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});

    // The toast breaks the line after each full-width comma and stays at the bottom for
    // kBottomToastDuration.
    XRControl::showMessage("设备离线，请稍后再试，谢谢", 1);
    ASSERT_NE(platform::ui::Toast::current(), nullptr);
    EXPECT_EQ(platform::ui::Toast::current()->text(), "设备离线，\n请稍后再试，\n谢谢");
    EXPECT_EQ(platform::ui::Toast::current()->duration(), XRControl::kBottomToastDuration);
    EXPECT_EQ(platform::ui::Toast::current()->position(), platform::ui::Toast::Position::Bottom);

    // Type 2 shows a HUD with no spinner, and it goes once the loop is advanced by
    // kErrorIndicatorDuration.
    XRControl::showMessage("失败", 2);
    ASSERT_EQ(platform::ui::Hud::visible().size(), 1u);
    EXPECT_EQ(platform::ui::Hud::visible().back()->labelText(), "失败");
    EXPECT_EQ(platform::ui::Hud::visible().back()->indicator(), nullptr) << "an error turns no spinner";
    loop->advance(XRControl::kErrorIndicatorDuration);
    EXPECT_TRUE(platform::ui::Hud::visible().empty());

    // An unknown type adds no alert; the one counted here is the type 0 alert still on screen.
    XRControl::showMessage("x", 7);
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
}

TEST_F(XRControlScreen, MakeCallDialsOnlyDialNumbersThroughOneWebView) {
    auto view = std::make_shared<platform::ui::View>();
    // Once spaces and dashes are dropped, only digits with at most a leading "+" are dialled;
    // anything else gets a toast instead of silence.
    for (const char* refused : {"10086;x=1#", "", " - ", "+", "++86", "１２３", "86+1", "138_0000"}) {
        platform::ui::Toast::clear();
        XRControl::makeCall(view, refused);
        EXPECT_TRUE(view->subviews().empty()) << refused;
        ASSERT_NE(platform::ui::Toast::current(), nullptr) << refused;
        EXPECT_EQ(platform::ui::Toast::current()->text(), XRControl::kNotADialNumber);
    }
    platform::ui::Toast::clear();
    // All three accepted numbers go through a single web view added to the view and reused. Each
    // becomes a tel: URL with its spaces and dashes removed.
    XRControl::makeCall(view, "13800138000");
    XRControl::makeCall(view, "+86 138-0013-8000");
    XRControl::makeCall(view, " 10086");
    EXPECT_EQ(platform::ui::Toast::current(), nullptr);
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto dialer = std::dynamic_pointer_cast<platform::ui::WebView>(view->subviews().front());
    ASSERT_NE(dialer, nullptr);
    ASSERT_EQ(dialer->requests().size(), 3u);
    EXPECT_EQ(dialer->requests()[0].url, "tel:13800138000");
    EXPECT_EQ(dialer->requests()[1].url, "tel:+8613800138000");
    EXPECT_EQ(dialer->requests()[2].url, "tel:10086");

    // On a tablet nothing is added to the view and a bottom toast is shown instead.
    facts->tablet = true;
    auto other = std::make_shared<platform::ui::View>();
    XRControl::makeCall(other, "13800138000");
    EXPECT_TRUE(other->subviews().empty());
    ASSERT_NE(platform::ui::Toast::current(), nullptr);
    EXPECT_EQ(platform::ui::Toast::current()->text(), "该设备不支持拨打电话功能");
    EXPECT_EQ(platform::ui::Toast::current()->position(), platform::ui::Toast::Position::Bottom);
}

}  // namespace
}  // namespace tracker
