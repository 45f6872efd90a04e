#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StandinAppFixture.h"
#include "accounts/AboutVC.h"
#include "accounts/HomeVC.h"
#include "accounts/LogonVC.h"
#include "accounts/RegisterVC.h"
#include "accounts/SearchVC.h"
#include "app/CustomTabBar.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/AlertView.h"
#include "shared/StoredLogin.h"
#include "shell/ConsoleShell.h"

namespace tracker::testing {
namespace {

// A person at the console registers an account, logs in with it, comes back out and searches
// the demo account's devices, all against the stand-in service.
class RegisterLoginAndSearchThroughTheShellTest : public StandinAppFixture {
protected:
    void command(const std::string& line) {
        shell.execute(line);
        loop->runUntilIdle();
    }

    template <class Screen>
    std::shared_ptr<Screen> waitFor() {
        runUntil([&] { return std::dynamic_pointer_cast<Screen>(top()) != nullptr; });
        return std::dynamic_pointer_cast<Screen>(top());
    }

    std::istringstream input;
    std::ostringstream transcript;
    shell::ConsoleShell shell{input, transcript, {.echo = true, .wait = [this](platform::Duration d) { loop->runFor(d); }}};
};

TEST_F(RegisterLoginAndSearchThroughTheShellTest, RegisterLogInAndSearch) {
    command("tap 注册45.png");
    auto form = std::dynamic_pointer_cast<RegisterVC>(top());
    ASSERT_TRUE(form) << transcript.str();
    EXPECT_EQ(form->methodName(), "AddUser");
    // The fields are named by the labels left of them, with or without the closing colon.
    command("type 账号名称 新用户_01");
    command("type 账号密码： abc.123");
    command("type 确认密码 abc.123");
    command("type 联系电话 0574-83033377");
    command("tap 下一步");
    ASSERT_TRUE(runUntil([&] { return top() == delegate->logonVC(); })) << transcript.str();
    EXPECT_EQ(bannerText(), "用户注册成功！");
    EXPECT_EQ(StoredLogin::userName(), "新用户_01");
    EXPECT_EQ(StoredLogin::password(), "abc.123");

    // The new account has no device yet: its list offers to bind one.
    command("type 请输入账号 新用户_01");
    command("type 请输入密码 abc.123");
    command("tap 登录45.png");
    auto home = waitFor<HomeVC>();
    ASSERT_TRUE(home) << transcript.str() << bannerText();
    EXPECT_TRUE(home->homeList().empty());
    EXPECT_NE(home->userid(), "1001");
    ASSERT_TRUE(runUntil([] { return !platform::ui::AlertView::visibleAlerts().empty(); })) << transcript.str();
    command("alert 暂不绑定");

    // Out through the about screen, in again as the demo account.
    command("tap about.png");
    ASSERT_TRUE(std::dynamic_pointer_cast<AboutVC>(top())) << transcript.str();
    command("tap 注销账户.png");
    ASSERT_EQ(top(), delegate->logonVC());
    command("type 新用户_01 demo");
    command("type abc.123 demo123");
    command("tap 登录45.png");
    home = waitFor<HomeVC>();
    ASSERT_TRUE(home) << transcript.str() << bannerText();
    ASSERT_TRUE(runUntil([&] { return !home->homeList().empty(); })) << transcript.str();

    command("type 请输入终端名 电动车");
    command("tap 搜索.png");
    auto search = waitFor<SearchVC>();
    ASSERT_TRUE(search) << transcript.str();
    ASSERT_TRUE(runUntil([&] { return search->homeList().size() == 2; })) << transcript.str() << bannerText();
    const std::string screen = shell.screenText();
    EXPECT_NE(screen.find("绿源电动车"), std::string::npos) << screen;
    EXPECT_NE(screen.find("雅迪电动车"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("小电驴"), std::string::npos) << screen;

    command("row 雅迪电动车");
    auto tabs = std::dynamic_pointer_cast<CustomTabBar>(top());
    ASSERT_TRUE(tabs) << transcript.str();
    EXPECT_EQ(tabs->car()->get(Car::tName), "雅迪电动车");
    EXPECT_EQ(tabs->userID1(), "1001");
    EXPECT_EQ(tabs->homeOrlogin(), 1);
}

// Fifty quick taps on the login button: the loading overlay takes all but the first, so one login
// is sent and one list opens. The password reaches neither the transcript nor the log.
TEST_F(RegisterLoginAndSearchThroughTheShellTest, QuickTapsOnLoginSendOneLogin) {
    platform::LogCapture log;
    command("type 请输入账号 demo");
    command("type 请输入密码 demo123");
    for (int i = 0; i < 50; ++i) shell.execute("tap 登录45.png");
    ASSERT_TRUE(waitFor<HomeVC>()) << transcript.str();

    std::size_t logins = 0;
    for (const auto& request : server.requests()) logins += request.path.ends_with("/userLogin") ? 1 : 0;
    EXPECT_EQ(logins, 1u) << transcript.str();
    EXPECT_EQ(delegate->navigationController()->viewControllers().size(), 2u);
    EXPECT_NE(transcript.str().find("> type 请输入密码 •••••••\n"), std::string::npos) << transcript.str();
    EXPECT_EQ(transcript.str().find("demo123"), std::string::npos) << transcript.str();
    EXPECT_EQ(log.text().find("demo123"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace tracker::testing
