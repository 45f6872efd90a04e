#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The tracking screens as a person uses them: the program of this build run with a piped script,
// against the stand-in service of this test.
class TrackingThroughTheShellTest : public StandinServiceFixture {
protected:
    // The part of the transcript from the n-th echo of the command up to the next command.
    static std::string after(const std::string& transcript, const std::string& command, int n = 1) {
        std::size_t start = std::string::npos;
        // Each search starts one past the previous echo, so n=2 with `show` echoed at 100 and 300
        // lands on 300; fewer than n echoes give an empty string.
        for (std::size_t from = 0; n > 0; --n, from = start + 1) {
            start = transcript.find("> " + command + "\n", from);
            if (start == std::string::npos) return {};
        }
        // The section runs from the echo up to the newline before the next echoed command, not
        // including it, or to the end of the transcript.
        const auto end = transcript.find("\n> ", start + 1);
        return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // The first match's group in the text, or empty.
    static std::string first(const std::string& text, const std::string& pattern) {
        std::smatch match;
        // match[1] is the first capture group, so each pattern passed in needs one.
        return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
    }
};

TEST_F(TrackingThroughTheShellTest, TheCarMovesOnWithANewTimeAtTheNextRefresh) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("solo", "secret2") + "wait 3\nshow\nwait 11\nshow\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    EXPECT_NE(transcript.find("[LogonVC > TrackingVC]"), std::string::npos) << transcript;

    const std::string before = after(transcript, "show", 1);
    const std::string later = after(transcript, "show", 2);
    // Captures the pin's two coordinates for the running car image drawn at offset 0,8.
    const std::string marker = R"(pin ([0-9.]+,[0-9.]+) image 101_run_ZD\.png offset 0,8)";
    const std::string time = R"(时间:([0-9/]+ [0-9:]+))";
    // Asserted so that the comparisons below are not between two empty strings.
    ASSERT_NE(first(before, marker), "") << before;
    EXPECT_NE(before.find("callout "), std::string::npos) << before;
    EXPECT_NE(before.find("粤B12345"), std::string::npos) << before;
    EXPECT_NE(before.find("状态:行驶(正东) 40km/h,电门:开"), std::string::npos) << before;
    ASSERT_NE(first(before, time), "") << before;

    ASSERT_NE(first(later, marker), "") << later;
    EXPECT_NE(first(later, marker), first(before, marker)) << transcript;
    EXPECT_NE(first(later, time), first(before, time)) << transcript;
}

// The demo account monitors all its devices.
TEST_F(TrackingThroughTheShellTest, TheMonitorShowsEveryDeviceAndOneOpensItsCallout) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "tap monitor.png\n"
                                      "tap 全选\n"
                                      "tap 确定\n"
                                      "wait 3\n"
                                      "show\n"
                                      "tap 101_run_ZD.png\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;

    const std::string drawn = after(transcript, "show", 1);
    EXPECT_NE(drawn.find("多车监控"), std::string::npos) << drawn;
    // Each device is drawn at offset 0,2 here, against 0,8 for the single car's pin in the test
    // above.
    EXPECT_NE(drawn.find("image 101_run_ZD.png offset 0,2"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("image 103_run_ZB.png offset 0,2"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("image 1h.png offset 0,2"), std::string::npos) << drawn;

    // After a 101_run_ZD.png pin is tapped, the callout shows 奥迪A6 with its own status line.
    const std::string callout = after(transcript, "show", 2);
    EXPECT_NE(callout.find("奥迪A6"), std::string::npos) << callout;
    EXPECT_NE(callout.find("状态:行驶(正东) 52km/h,ACC:熄火"), std::string::npos) << callout;
    EXPECT_NE(callout.find("时间："), std::string::npos) << callout;
}

}  // namespace
}  // namespace tracker::testing
