#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "StandinServiceFixture.h"
#include "shell/ShellSession.h"

namespace tracker::testing {
namespace {

// The tracking tab as a person uses it: the program of this build run with a piped script
// against the stand-in service of this test.
class TrackingTabThroughTheShellTest : public StandinServiceFixture {
protected:
    // The distance ridden that the panel shows, or -1 when it shows none.
    static double ridden(const std::string& shown) {
        std::smatch match;
        // Only the first match counts, and group 1 is the distance ridden: 已行驶26.2公里，续航里程约41.8公里
        // gives 26.2, and text with no such line gives -1.
        if (!std::regex_search(shown, match, std::regex("已行驶([0-9.]+)公里，续航里程约[0-9.]+公里"))) return -1;
        return std::stod(match[1]);
    }
};

TEST_F(TrackingTabThroughTheShellTest, TheRidingBikeShowsNewValuesAndItsMapExpandsWithRouteMode) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("ebike", "ebike123") +
                                      "wait 3\n"
                                      "show\n"
                                      "wait 11\n"
                                      "show\n"
                                      "tap 扩大\n"
                                      "show\n"
                                      "tap 防盗已开启\n"
                                      "tap 定位灰\n"
                                      "wait 1\n"
                                      "show\n"
                                      "tap 定位绿\n"
                                      "wait 1\n"
                                      "show\n"
                                      "tap 收缩\n"
                                      "show\n");
    const std::string& transcript = run.output;
    // The tap on the card under the enlarged map is refused.
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << transcript;

    // The first `show`, three seconds after the login.
    const std::string first = after(transcript, "show");
    EXPECT_NE(first.find("速度:18公里/小时"), std::string::npos) << transcript;
    EXPECT_NE(first.find("防盗已开启"), std::string::npos) << first;
    EXPECT_NE(first.find("电瓶电压:48.6V"), std::string::npos) << first;
    EXPECT_NE(first.find("地址:广东省深圳市南山区科技园"), std::string::npos) << first;
    // The bike starts above 26.0 km, so this also proves the panel text was found, since a missing
    // one gives -1.
    EXPECT_GT(ridden(first), 26.0) << first;
    // The refresh has come again: the bike has ridden on.
    const std::string later = after(transcript, "show", transcript.find("> wait 11\n"));
    EXPECT_GT(ridden(later), ridden(first)) << transcript;

    const std::string expanded = after(transcript, "show", transcript.find("> tap 扩大\n"));
    EXPECT_NE(expanded.find("普通地图"), std::string::npos) << expanded;
    EXPECT_NE(expanded.find("定位灰"), std::string::npos) << expanded;
    // The card lies under the navigation bar and the map's frame: it is marked, and a tap names the bar.
    EXPECT_NE(expanded.find("label: 防盗已开启 [covered]\n"), std::string::npos) << expanded;
    EXPECT_NE(expanded.find("label: 电瓶电压:48.6V [covered]\n"), std::string::npos) << expanded;
    // The tap's section must be exactly its echo and the refusal that names the bar.
    EXPECT_EQ(after(transcript, "tap 防盗已开启"),
              "> tap 防盗已开启\n\"防盗已开启\" cannot be tapped now: covered by the navigation bar");
    // After tapping 定位灰 the next show holds 定位绿, and after tapping 定位绿 it holds 定位灰 again.
    EXPECT_NE(after(transcript, "show", transcript.find("> tap 定位灰\n")).find("定位绿"), std::string::npos)
        << transcript;
    EXPECT_NE(after(transcript, "show", transcript.find("> tap 定位绿\n")).find("定位灰"), std::string::npos)
        << transcript;
    // Shrunk again: the map type control is gone, 扩大 is back and the card's label carries no
    // [covered] mark.
    const std::string collapsed = after(transcript, "show", transcript.find("> tap 收缩\n"));
    EXPECT_EQ(collapsed.find("普通地图"), std::string::npos) << collapsed;
    EXPECT_NE(collapsed.find("扩大"), std::string::npos) << collapsed;
    EXPECT_NE(collapsed.find("label: 防盗已开启\n"), std::string::npos) << collapsed;
}

// The `demo` account picks the 小电驴 row, whose panel shows 8.6 km ridden and 35.0 km of range.
// Tapping tapView opens the range note, and 我知道了 closes it and leaves the panel.
TEST_F(TrackingTabThroughTheShellTest, TheRangeModelExplainsItsRangeFromThePanel) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "row 小电驴\n"
                                      "wait 2\n"
                                      "show\n"
                                      "tap tapView\n"
                                      "show\n"
                                      "tap 我知道了\n"
                                      "show\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    EXPECT_NE(after(transcript, "show").find("已行驶8.6公里，续航里程约35.0公里"), std::string::npos) << transcript;
    const std::string note = after(transcript, "show", transcript.find("> tap tapView\n"));
    EXPECT_NE(note.find("续航里程的计算说明"), std::string::npos) << transcript;
    // One indented line of the note is matched in full, with its leading spaces.
    EXPECT_NE(note.find("    c) 用车习惯爬坡、载重、速度等"), std::string::npos) << note;
    const std::string closed = after(transcript, "show", transcript.find("> tap 我知道了\n"));
    EXPECT_EQ(closed.find("续航里程的计算说明"), std::string::npos) << closed;
    EXPECT_NE(closed.find("已行驶8.6公里"), std::string::npos) << closed;
}

}  // namespace
}  // namespace tracker::testing
