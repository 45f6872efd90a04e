#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"
#include "shell/ShellSession.h"

namespace tracker::testing {
namespace {

// The replay tab as a person uses it: the program of this build run with a piped script against
// the stand-in service of this test.
class ReplayThroughTheShellTest : public StandinServiceFixture {};

TEST_F(ReplayThroughTheShellTest, TodayIsAnsweredAnEarlyDayHasNoRecordAndCancelLeavesAnEmptyMap) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("ebike", "ebike123") +
                                      "wait 3\ntap #111\nwait 2\n"
                                      "show\n"
                                      "tap #101\nwait 2\n"
                                      "show\n"
                                      "tap 重新选.png\nwait 1\n"
                                      "tap #104\n"
                                      "tap #1\n"
                                      "pick 2015-02-01\n"
                                      "alert 确定\nwait 2\n"
                                      "show\n"
                                      "alert 重新选择时间\n"
                                      "tap #104\n"
                                      "alert 取消\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    EXPECT_NE(after(transcript, "show").find("回放时间"), std::string::npos) << transcript;
    const std::string today = after(transcript, "show", transcript.find("> tap #101\n"));
    // Answered: the chooser closed, the replay's play button shown and no failure.
    EXPECT_NE(today.find("history_pause.png"), std::string::npos) << today;
    EXPECT_EQ(today.find("回放时间"), std::string::npos) << today;
    EXPECT_EQ(today.find("网络通讯异常"), std::string::npos) << today;
    const std::string early = after(transcript, "show", transcript.find("> pick 2015-02-01\n"));
    EXPECT_NE(early.find("无自定义回放记录"), std::string::npos) << transcript;
    const std::string cancelled = after(transcript, "show", transcript.find("> alert 取消\n"));
    EXPECT_EQ(cancelled.find("选择日期和时间"), std::string::npos) << cancelled;
    EXPECT_EQ(cancelled.find("pin "), std::string::npos) << cancelled;
}

// The chooser's rows are captions over untitled buttons: a finger on a caption presses its row.
// With the range dialog open and no picker shown, pick names the buttons that open one.
TEST_F(ReplayThroughTheShellTest, AChoosersRowIsTappedByItsCaptionAndPickSaysWhatOpensAPicker) {
    const ProgramRun run = runProgram(loginScript("ebike", "ebike123") +
                                      "wait 3\ntap #111\nwait 2\n"
                                      "tap 自定义回放\n"
                                      "pick 2015-03-10\n"
                                      "tap #1\n"
                                      "pick 2015-03-10\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << transcript;
    const std::string custom = after(transcript, "tap 自定义回放");
    EXPECT_NE(custom.find("screen: 自定义回放"), std::string::npos) << transcript;
    EXPECT_NE(custom.find("dialog {取消 | 确定}"), std::string::npos) << transcript;
    const std::string unopened = after(transcript, "pick 2015-03-10");
    EXPECT_NE(unopened.find("no picker shown; a button beside its label may open one: #1 (日期: "), std::string::npos)
        << transcript;
    EXPECT_NE(unopened.find(", #2 (时间: 00:00-23:59)"), std::string::npos) << transcript;
    EXPECT_NE(after(transcript, "pick 2015-03-10", transcript.find("> tap #1\n")).find("~ button: 2015-03-10 #1"),
              std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace tracker::testing
