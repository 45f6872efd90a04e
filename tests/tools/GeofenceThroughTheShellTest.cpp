/*
 * Drives the app in-process through a ConsoleShell that echoes each command into a transcript, on
 * a manual clock. Every command is executed and the event loop drained before the next one, so the
 * answers a command starts are in before the screen is looked at again. The one test saves a first
 * fence from the settings tab and then reopens the editor to read the stored radius back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "StandinAppFixture.h"
#include "shell/ConsoleShell.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing {
namespace {

// A first geofence saved from a device's settings tab, whose record (from the device list) has no
// raw position, against the stand-in service.
class GeofenceThroughTheShellTest : public StandinAppFixture {
protected:
    // The fixture gets a manual clock, so time in the run moves only as the test advances it; the
    // shell's waits are set up by manualShellWait.
    GeofenceThroughTheShellTest() : StandinAppFixture(std::make_shared<platform::ManualClock>()) {}

    // Draining the loop after each line delivers the answers and callbacks the command started
    // before the next command acts.
    void command(const std::string& line) {
        shell.execute(line);
        loop->runUntilIdle();
    }

    std::istringstream input;
    std::ostringstream transcript;
    // The test writes nothing into input, since lines go straight to execute; echo puts each
    // command into the transcript ahead of its effects.
    shell::ConsoleShell shell{input, transcript, {.echo = true, .wait = manualShellWait()}};
};

TEST_F(GeofenceThroughTheShellTest, AFirstFenceFromTheSettingsTabIsSavedAndReadBack) {
    command("type 请输入账号 demo");
    command("type 请输入密码 demo123");
    command("tap 登录45.png");
    command("wait 2");
    command("row 小电驴");
    command("wait 1");
    command("tap #112");
    command("wait 1");
    command("row 提醒方式");
    command("type 手机号码 13912345678");
    command("alert 确定");
    command("wait 2");
    command("row 0.3");
    command("wait 2");
    // Row 0.3 must have pushed the fence editor before its controls are tapped.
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
    // Reopened, the editor reads the fence back from the service, so its radius must be the saved
    // 601.
    EXPECT_EQ(editor->radius(), 601) << transcript.str();
}

}  // namespace
}  // namespace tracker::testing
