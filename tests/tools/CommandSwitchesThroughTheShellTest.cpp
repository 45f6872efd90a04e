#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The remote cut of a sleeping device, kept by the service while its state store fails at both
// tries: the user reads that the command went out and its state was not saved, and the switch
// shows the state the service stores, then and on the screen opened again. Cut again, the store's
// second try is taken: the cut is told as kept, and stays.
TEST_F(CommandSwitchesThroughTheShellTest, ACutTheServiceKeptIsNeverToldAsFailed) {
    for (const char* call : {"commUpStat#1=0", "commUpStat#2=0", "commUpStat#3=0"}) answerAs("--fail", call);
    const std::string cut = "tap #3\ntype #10001 demo123\nalert 确定\nwait 3\nshow\n";
    const std::string reopen = "tap 返回\nwait 1\nrow 绿源电动车\nwait 1\ntap #112\nwait 1\nshow\n";
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\nrow 绿源电动车\nwait 1\ntap #112\n" +
                                      cut + reopen + cut + reopen);
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    EXPECT_EQ(transcript.find("发送指令失败"), std::string::npos) << transcript;

    const auto first = transcript.find("> alert 确定\n");
    const auto second = transcript.find("> alert 确定\n", first + 1);
    ASSERT_NE(second, std::string::npos) << transcript;
    EXPECT_NE(after(transcript, "wait 3", first).find("banner (error): 指令已下发，状态保存失败"), std::string::npos)
        << transcript;
    EXPECT_NE(after(transcript, "wait 3", second).find("banner (info): 命令已保存，唤醒设备后执行"), std::string::npos)
        << transcript;
    // The switch at each `show`: after the first cut, reopened, after the second, reopened.
    const std::string row = "远程断油 | <image RemoteOffTheOil.png> | <";
    std::vector<std::string> shown;
    for (auto at = transcript.find("> show\n"); at != std::string::npos; at = transcript.find("> show\n", at + 1)) {
        const std::string screen = after(transcript, "show", at);
        const auto state = screen.find(row);
        shown.push_back(state == std::string::npos
                            ? "none"
                            : screen.substr(state + row.size(), screen.find(' ', state + row.size()) - state - row.size()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"off", "off", "on", "on"})) << transcript;
}

}  // namespace
}  // namespace tracker::testing
