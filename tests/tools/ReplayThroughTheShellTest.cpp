#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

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

}  // namespace
}  // namespace tracker::testing
