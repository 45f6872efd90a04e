#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The settings tab's switches and dialogs as a person uses them: the program of this build run
// with a piped script against the stand-in service of this test.
class CommandSwitchesThroughTheShellTest : public StandinServiceFixture {};

TEST_F(CommandSwitchesThroughTheShellTest, RemoteCutNeedsThePasswordAndListenModeIsConfirmed) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "row 小电驴\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "tap #3\n"
                                      "type #10001 guess\n"
                                      "alert 确定\n"
                                      "show\n"
                                      "tap #3\n"
                                      "type #10001 demo123\n"
                                      "alert 确定\n"
                                      "wait 14\n"
                                      "tap 返回\n"
                                      "wait 1\n"
                                      "row 小电驴\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "show\n"
                                      "tap 返回\n"
                                      "wait 1\n"
                                      "row 绿源电动车\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "row 远程监听\n"
                                      "pick 任意号码监听\n"
                                      "alert 确定\n"
                                      "wait 1\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    EXPECT_EQ(transcript.find("demo123"), std::string::npos) << "no password is shown";

    // A wrong password: refused, nothing sent, the switch back off.
    const std::string refused = after(transcript, "alert 确定");
    EXPECT_NE(refused.find("banner (error): 密码错误"), std::string::npos) << transcript;
    EXPECT_EQ(refused.find("commYL"), std::string::npos) << refused;
    EXPECT_NE(after(transcript, "show").find("远程断电 | <image 远程断电> | <off #3>"), std::string::npos) << transcript;

    // The account's password: the cut goes out and the device's reply comes after the asks.
    const auto cut = transcript.find("> type #10001 •••••••\n");
    ASSERT_NE(cut, std::string::npos) << transcript;
    EXPECT_NE(after(transcript, "alert 确定", cut).find("commYL"), std::string::npos) << transcript;
    const std::string replied = after(transcript, "wait 14", cut);
    EXPECT_NE(replied.find("selFeedback"), std::string::npos) << replied;
    EXPECT_NE(replied.find("banner (info): 更新成功"), std::string::npos) << replied;

    // Opened again, the screen shows the device's cut.
    const std::string reopened = after(transcript, "show", transcript.find("> row 小电驴\n", cut));
    EXPECT_NE(reopened.find("远程断电 | <image 远程断电> | <on #3>"), std::string::npos) << transcript;

    // The listen mode of the sleeping device changes once confirmed and is kept for its waking.
    const auto listen = transcript.find("> row 绿源电动车\n");
    ASSERT_NE(listen, std::string::npos) << transcript;
    EXPECT_NE(after(transcript, "pick 任意号码监听", listen).find("监听状态将从关闭监听切换到任意号码监听"),
              std::string::npos)
        << transcript;
    EXPECT_NE(after(transcript, "alert 确定", listen).find("commJT"), std::string::npos) << transcript;
    const std::string changed = after(transcript, "show", listen);
    EXPECT_NE(changed.find("远程监听 | 任意号码监听"), std::string::npos) << changed;
    EXPECT_NE(transcript.find("命令已保存，唤醒设备后执行", listen), std::string::npos) << transcript;
}

TEST_F(CommandSwitchesThroughTheShellTest, TheVibrationSwitchOfASleepingDeviceStaysWhereTheUserSetIt) {
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "row 绿源电动车\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "tap #1\n"
                                      "row 震动报警\n"
                                      "tap #21\n"
                                      "alert 确定\n"
                                      "tap #1\n"
                                      "wait 3\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    // Without a channel it is refused; the row it brought stays to choose one.
    EXPECT_NE(after(transcript, "tap #1").find("必须选择一种报警方式！"), std::string::npos) << transcript;
    const std::string sent = after(transcript, "tap #1", transcript.find("> alert 确定\n"));
    EXPECT_NE(sent.find("commZD"), std::string::npos) << transcript;
    const std::string shown = after(transcript, "show");
    EXPECT_NE(transcript.find("命令已保存，唤醒设备后执行"), std::string::npos) << transcript;
    EXPECT_NE(shown.find("震动报警 | <image VibrationAlarm.png> | <on #1>"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tracker::testing
