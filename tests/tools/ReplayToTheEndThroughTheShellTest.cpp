#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// A whole replay as a person watches it: the program of this build run with a piped script
// against the stand-in service of this test.
class ReplayToTheEndThroughTheShellTest : public StandinServiceFixture {};

TEST_F(ReplayToTheEndThroughTheShellTest, TodayAtTheTopSpeedEndsOnTheSummaryCard) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("ebike", "ebike123") +
                                      "wait 3\ntap #111\nwait 2\n"
                                      "tap #101\nwait 1\n"
                                      "tap #301\ntap #302\ntap #303\ntap #304\n"
                                      "show\n"
                                      "wait 1\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    const std::string fastest = after(transcript, "show");
    EXPECT_NE(fastest.find("64x.png"), std::string::npos) << fastest;
    const std::string finished = after(transcript, "show", transcript.find("> wait 1\n", transcript.find("> tap #304\n")));
    EXPECT_NE(finished.find("回放完毕"), std::string::npos) << finished;
    EXPECT_NE(finished.find("history_again.png"), std::string::npos) << finished;
    // The short day's card, worked out by hand beside the stand-in's track.
    for (const char* figure : {"45km/h", "4.44公里", "6分钟", "1时24分"}) {
        EXPECT_NE(finished.find(figure), std::string::npos) << figure << "\n" << finished;
    }
}

}  // namespace
}  // namespace tracker::testing
