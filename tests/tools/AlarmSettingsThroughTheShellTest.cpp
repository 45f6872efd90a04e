#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "StandinAppFixture.h"
#include "commands/OrderVC.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "shell/ConsoleShell.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing {
namespace {

// A person at the console sets a device's alarm contact, overspeed limit, area and geofence on
// its settings tab, against the stand-in service, and finds them again on a new visit.
class AlarmSettingsThroughTheShellTest : public StandinAppFixture {
protected:
    AlarmSettingsThroughTheShellTest() : StandinAppFixture(std::make_shared<platform::ManualClock>()) {}

    void command(const std::string& line) {
        shell.execute(line);
        loop->runUntilIdle();
    }
    // Logs in as demo and opens 小电驴's tab container.
    void openXiaoDianLv() {
        command("type 请输入账号 demo");
        command("type 请输入密码 demo123");
        command("tap 登录45.png");
        command("wait 2");
        command("row 小电驴");
        command("wait 1");
    }
    // Opens 小电驴's settings tab and sends an alarm phone number.
    void setAlarmContactOnTheSettingsTab() {
        openXiaoDianLv();
        command("tap #112");
        command("wait 1");
        command("row 提醒方式");
        command("type 手机号码 13912345678");
        command("alert 确定");
    }
    std::shared_ptr<OrderVC> settingsTab() const {
        auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(top());
        return tabs ? std::dynamic_pointer_cast<OrderVC>(tabs->selectedViewController()) : nullptr;
    }

    std::istringstream input;
    std::ostringstream transcript;
    shell::ConsoleShell shell{input, transcript, {.echo = true, .wait = manualShellWait()}};
};

TEST_F(AlarmSettingsThroughTheShellTest, ContactOverspeedAndAreaAreReadBackOnTheNextVisit) {
    setAlarmContactOnTheSettingsTab();
    command("wait 1");
    command("tap #5");
    command("type 超速速度 80");
    command("alert 确定");
    command("wait 1");
    command("row 1.5");
    command("tap #7");
    auto screen = settingsTab();
    ASSERT_TRUE(screen) << transcript.str();
    screen->alarmExchange().areaChoice("北京", "北京", "朝阳");
    command("wait 1");
    EXPECT_EQ(bannerText(), "更新成功") << transcript.str();

    // A new visit reads everything back from the service.
    command("tap 返回");
    command("row 小电驴");
    command("wait 1");
    command("tap #112");
    command("wait 1");
    command("row 1.5");
    const std::size_t shown = transcript.str().size();
    command("show");
    const std::string screenText = transcript.str().substr(shown);
    auto again = settingsTab();
    ASSERT_TRUE(again) << transcript.str();
    EXPECT_NE(again, screen);
    EXPECT_NE(screenText.find("超速报警 | 80km/h | <image csAlarm.png> | <on #5>"), std::string::npos) << screenText;
    EXPECT_NE(screenText.find("区域报警 | 北京朝阳"), std::string::npos) << screenText;
    EXPECT_NE(screenText.find("区域报警 | <image qyAlarm.png> | <on #7>"), std::string::npos) << screenText;
    EXPECT_EQ(again->alarmExchange().settings().contact.value().tel, "13912345678");
    EXPECT_EQ(again->alarmExchange().settings().area.value().name, "北京|北京|朝阳");
}

// A first fence from the settings tab, whose record (from the device list) has no raw position.
TEST_F(AlarmSettingsThroughTheShellTest, AFirstFenceFromTheSettingsTabIsSavedAndReadBack) {
    setAlarmContactOnTheSettingsTab();
    command("wait 2");
    command("row 0.3");
    command("wait 2");
    ASSERT_TRUE(std::dynamic_pointer_cast<WeilanMapVC>(top())) << transcript.str();
    command("tap #101");
    command("tap wl_save.png");
    command("wait 2");
    EXPECT_NE(transcript.str().find("toast: 围栏设置成功"), std::string::npos) << transcript.str();
    EXPECT_FALSE(std::dynamic_pointer_cast<WeilanMapVC>(top())) << transcript.str();

    command("row 0.3");
    command("wait 2");
    auto editor = std::dynamic_pointer_cast<WeilanMapVC>(top());
    ASSERT_TRUE(editor) << transcript.str();
    EXPECT_EQ(editor->radius(), 601) << transcript.str();
}

// The region picker, opened by the area switch, goes when its tab is left: for another tab, or for
// the device tab's edit screen; the switch is left as 取消 leaves it and nothing is saved.
TEST_F(AlarmSettingsThroughTheShellTest, TheRegionPickerGoesWithItsTabAsCancelled) {
    openXiaoDianLv();
    for (const char* leave : {"tap #110", "tap #113"}) {
        command("tap #112");
        command("wait 1");
        command("row 1.5");
        command("tap #7");
        ASSERT_TRUE(platform::ui::firstResponder()) << leave << "\n" << transcript.str();
        const std::size_t from = transcript.str().size();
        command(leave);
        if (std::string(leave) == "tap #113") {
            command("wait 1");
            command("tap 编辑");
            command("wait 1");
        }
        command("show");
        const std::string shown = transcript.str().substr(from);
        EXPECT_FALSE(platform::ui::firstResponder()) << leave;
        EXPECT_EQ(shown.find("取消"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("北京"), std::string::npos) << shown;
        if (std::string(leave) == "tap #113") {
            command("back");
            command("wait 1");
        }
        command("tap #112");
        command("wait 1");
        command("row 1.5");
        const std::size_t back = transcript.str().size();
        command("show");
        const std::string again = transcript.str().substr(back);
        EXPECT_NE(again.find("区域报警 | <image qyAlarm.png> | <off #7>"), std::string::npos) << again;
    }
    for (const auto& request : server.requests()) EXPECT_EQ(request.path.find("upOrAddQY"), std::string::npos);
}

}  // namespace
}  // namespace tracker::testing
