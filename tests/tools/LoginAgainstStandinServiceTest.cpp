#include <gtest/gtest.h>

#include "StandinAppFixture.h"
#include "accounts/HomeVC.h"
#include "app/CustomTabBar.h"
#include "platform/core/Preferences.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing {
namespace {

class LoginAgainstStandinServiceTest : public StandinAppFixture {
protected:
    // A failed assertion here returns from this helper only, so the calling test goes on to its
    // own waits.
    void logIn(const std::string& name, const std::string& password) {
        platform::ui::UiDriver driver;
        ASSERT_TRUE(driver.typeText(delegate->logonVC()->userNameTF(), name));
        ASSERT_TRUE(driver.typeText(delegate->logonVC()->passwordTF(), password));
        ASSERT_TRUE(driver.tap(driver.findByImage("登录45.png")));
    }
};

TEST_F(LoginAgainstStandinServiceTest, TheDemoAccountOpensItsDeviceList) {
    logIn("demo", "demo123");
    ASSERT_TRUE(runUntil([&] { return top() != delegate->logonVC(); })) << bannerText();
    auto home = std::dynamic_pointer_cast<HomeVC>(top());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->userid(), "1001");
    ASSERT_EQ(home->homeList().size(), 8u);
    // A successful login also stores the user ID and the RID in preferences, besides what the home
    // screen holds.
    EXPECT_EQ(platform::preferences().get("UserID"), "1001");
    EXPECT_EQ(platform::preferences().get("RID"), "1");
}

TEST_F(LoginAgainstStandinServiceTest, TheOneElectricDeviceAccountOpensTheTabContainer) {
    logIn("ebike", "ebike123");
    ASSERT_TRUE(runUntil([&] { return top() != delegate->logonVC(); })) << bannerText();
    auto tabs = std::dynamic_pointer_cast<CustomTabBar>(top());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->car()->get(Car::model), "GT02D电动车");
    EXPECT_EQ(tabs->homeOrlogin(), 2);
}

TEST_F(LoginAgainstStandinServiceTest, RefusalsReachTheUserAsBanners) {
    logIn("demo", "wrong-password");
    ASSERT_TRUE(runUntil([] { return bannerText() == "用户名或密码错误！"; })) << bannerText();

    // A program whose signing salt differs from the service's gets its list refused.
    platform::installSettings(settingsFor("another-salt-0000000"));
    logIn("demo", "demo123");
    ASSERT_TRUE(runUntil([] { return bannerText() == "网络通讯异常,错误-1"; })) << bannerText();
    EXPECT_EQ(top(), delegate->logonVC());
}

TEST_F(LoginAgainstStandinServiceTest, AnswersPastTheLimitOrTheDeadlineEndInTheFailureBanner) {
    using namespace std::chrono_literals;
    // The transport ends a transfer after 5 s with no data, 400 ms in all, or 64 KiB of answer,
    // whichever comes first.
    platform::net::installHttp(std::make_shared<platform::net::CurlHttp>(
        platform::net::CurlOptions{.inactivityTimeout = 5s, .requestDeadline = 400ms, .answerLimit = 64 * 1024}));
    struct Case {
        const char* what;
        std::size_t pieceSize;
        std::chrono::milliseconds trickle;
    };
    // The first case passes the 64 KiB limit after four 16 KiB pieces. The second sends one byte
    // every 20 ms, so it is never idle for 5 s, and only the 400 ms deadline stops it, after about
    // 20 bytes.
    const Case cases[] = {{"without end at full speed", 16 * 1024, 0ms}, {"a byte at a time without end", 1, 20ms}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standin::Reply endless;
        endless.body = std::string(c.pieceSize, ' ');
        endless.endless = true;
        endless.trickle = c.trickle;
        server.route("/gpsAPI.asmx/userLogin", endless);
        // A banner left by the previous case would satisfy the wait below at once, so it is hidden
        // first.
        if (auto banner = platform::ui::Banner::current()) banner->hide();

        logIn("demo", "demo123");
        ASSERT_TRUE(runUntil([] { return bannerText() == "加载失败，网络通讯异常"; })) << bannerText();
        EXPECT_EQ(top(), delegate->logonVC());
        // The loading overlay must be gone once the failure has been told.
        EXPECT_FALSE(platform::ui::GifHud::current());
    }
}

}  // namespace
}  // namespace tracker::testing
