/*
 * Runs the built program with a piped script that logs in the demo account, selects all devices on
 * the monitor screen, shows the map, taps a marker and shows it again. The helper cuts the
 * transcript down to the output of one echoed command. The first show is then checked for the
 * device markers and the second for the opened callout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The demo account monitors all its devices through the shell, against the stand-in service.
class MonitorThroughTheShellTest : public StandinServiceFixture {
protected:
    // The part of the transcript from the n-th echo of the command up to the next command.
    static std::string after(const std::string& transcript, const std::string& command, int n = 1) {
        // Each pass searches from just past the previous match, so n = 2 finds the second "> show"
        // echo. Fewer than n echoes give an empty string.
        std::size_t start = std::string::npos;
        for (std::size_t from = 0; n > 0; --n, from = start + 1) {
            start = transcript.find("> " + command + "\n", from);
            if (start == std::string::npos) return {};
        }
        // The slice starts at the echo itself and stops before the newline that precedes the next
        // prompt, or runs to the end of the transcript.
        const auto end = transcript.find("\n> ", start + 1);
        return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
};

TEST_F(MonitorThroughTheShellTest, AllDevicesShowAsMarkersAndOneOpensItsCallout) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "tap monitor.png\n"
                                      "tap 全选\n"
                                      "tap 确定\n"
                                      "wait 3\n"
                                      "show\n"
                                      "tap lx\n"
                                      "show\n");
    const std::string& transcript = run.output;
    // The exit code is checked separately, so a failed run still has its markers and callout
    // checked and reported.
    EXPECT_EQ(run.exitCode, 0) << transcript;

    const std::string drawn = after(transcript, "show", 1);
    EXPECT_NE(drawn.find("多车监控"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("image 101_run_ZD.png offset 0,2"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("image 103_run_ZB.png offset 0,2"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("image lx"), std::string::npos) << drawn;

    const std::string callout = after(transcript, "show", 2);
    EXPECT_NE(callout.find("摩托车"), std::string::npos) << callout;
    EXPECT_NE(callout.find("状态:离线,电量:15"), std::string::npos) << callout;
    EXPECT_NE(callout.find("时间：2015/06/01 08:00:00"), std::string::npos) << callout;
}

}  // namespace
}  // namespace tracker::testing
