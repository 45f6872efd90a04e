/*
 * Tests the about screen: which roles see the add-account button, where its logo and buttons sit,
 * and what logout and add-account do to the navigation stack. The fixture installs an in-memory
 * preference store before any screen is built. Each test sets values such as RID or UserName, then
 * openAbout builds the stack and runs the loop until idle so layout and taps have settled before
 * any check.
 */
#include "accounts/AboutVC.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounts/RegisterVC.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"

namespace tracker {
namespace {

class AboutVCTest : public support::KeyWindowFixture {
protected:
    // Installed before the screen exists so it reads this test's values from its first load; the
    // destructor uninstalls it so later tests start without them.
    AboutVCTest() { platform::installPreferences(prefs); }
    ~AboutVCTest() override { platform::installPreferences(nullptr); }

    // A stack of the login stand-in, two screens and the about screen.
    void openAbout() {
        // The root stands in for the login screen, so a logout that returns to it leaves a stack
        // of exactly one controller.
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        about = std::make_shared<AboutVC>();
        nav->pushViewController(about, false);
        loop->runUntilIdle();
    }

    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::ui::NavigationController> nav;
    std::shared_ptr<AboutVC> about;
    platform::ui::UiDriver driver;
};

TEST_F(AboutVCTest, AddAccountButtonOnlyForRolesThatMayCreateAccounts) {
    // No role, an empty role, and roles 2 and 9 hide the button; 1, 4, 5 and 7 show it; the logout
    // button appears in every case.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {std::nullopt, false}, {"2", false}, {"9", false}, {"", false}, {"1", true}, {"4", true}, {"5", true}, {"7", true},
    };
    for (const auto& [rid, shown] : cases) {
        SCOPED_TRACE(rid.value_or("(none)"));
        // Removing the key keeps the missing role distinct from the empty string case.
        if (rid) prefs->set("RID", *rid); else prefs->remove("RID");
        openAbout();
        EXPECT_TRUE(driver.findByImage("注销账户.png"));
        EXPECT_EQ(driver.findByImage("新增账户.png") != nullptr, shown);
    }
}

TEST_F(AboutVCTest, LayoutIsCentredInFractionsOfTheScreen) {
    prefs->set("RID", "1");
    openAbout();
    // Frames assume a 320 x 568 screen with positions scaled by 568/480, e.g. logo top 568 * 60 /
    // 480 = 71.
    EXPECT_EQ(driver.findByImage("logo展示.png")->frame(),
              (platform::ui::Rect{(320 - 111) / 2.0, 568 * 60 / 480.0, 111, 124}));
    EXPECT_EQ(driver.findByTag(AboutVC::kLogoutTag)->frame(), (platform::ui::Rect{40, 568 * 265 / 480.0, 240, 45}));
    EXPECT_EQ(driver.findByTag(AboutVC::kAddAccountTag)->frame(), (platform::ui::Rect{40, 568 * 320 / 480.0, 240, 45}));
}

TEST_F(AboutVCTest, LogoutReturnsToTheLoginScreenAndKeepsThePreferences) {
    prefs->set("UserName", "demo");
    openAbout();
    ASSERT_TRUE(driver.tapTag(AboutVC::kLogoutTag));
    loop->runUntilIdle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(prefs->get("UserName"), "demo");
}

TEST_F(AboutVCTest, AddAccountOpensTheSubAccountForm) {
    prefs->set("RID", "4");
    openAbout();
    ASSERT_TRUE(driver.tapTag(AboutVC::kAddAccountTag));
    loop->runUntilIdle();
    auto form = std::dynamic_pointer_cast<RegisterVC>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->methodName(), "AddUserDL");

    // Another tag does nothing.
    platform::ui::Button other;
    other.setTag(3);
    about->getLogout(other);
    EXPECT_EQ(nav->topViewController(), form);
}

}  // namespace
}  // namespace tracker
