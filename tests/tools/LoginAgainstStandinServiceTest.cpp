#include <gtest/gtest.h>

#include "StandinAppFixture.h"
#include "accounts/HomeVC.h"
#include "app/CustomTabBar.h"
#include "platform/core/Preferences.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing {
namespace {

class LoginAgainstStandinServiceTest : public StandinAppFixture {
protected:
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

}  // namespace
}  // namespace tracker::testing
