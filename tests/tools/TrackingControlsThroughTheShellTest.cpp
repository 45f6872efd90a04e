#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The tracking screen's controls and ways out as a person uses them: the program of this build run
// with a piped script against the stand-in service of this test, as `solo` with one driving car.
class TrackingControlsThroughTheShellTest : public StandinServiceFixture {
protected:
    // The part of the transcript after the n-th echo of the command, up to the next command.
    static std::string nth(const std::string& transcript, const std::string& command, int n) {
        std::size_t from = 0;
        for (int i = 1; i < n; ++i) from = transcript.find("> " + command + "\n", from) + 1;
        return after(transcript, command, from);
    }
    static double zoom(const std::string& shown) {
        std::smatch match;
        return std::regex_search(shown, match, std::regex(R"(zoom ([0-9.]+))")) ? std::stod(match[1].str()) : -1;
    }
    static bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(TrackingControlsThroughTheShellTest, MenuRouteZoomMapTypeReplayAndCommands) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("solo", "secret2") +
                                      "wait 3\n"
                                      // The menu opens and, untouched, closes itself after 4 seconds.
                                      "tap 功能.png\nshow\n"
                                      "wait 5\nshow\n"
                                      // Route mode on through the menu, then off.
                                      "tap 功能.png\ntap 单个定位白.png\nwait 2\nshow\n"
                                      "tap 功能.png\ntap 单个定位蓝.png\nwait 1\nshow\n"
                                      "tap home_map_plus.png\nshow\n"
                                      "tap home_map_minus.png\ntap home_map_minus.png\nshow\n"
                                      "tap 卫星图\nshow\n"
                                      "tap callout_history.png\nshow\n"
                                      "tap #102\nwait 1\n"
                                      "back\nwait 1\n"
                                      "tap callout_order.png\nshow\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    ASSERT_TRUE(holds(transcript, "[LogonVC > TrackingVC]")) << transcript;

    const std::string open = nth(transcript, "show", 1);
    EXPECT_TRUE(holds(open, "label: 我的位置")) << open;
    EXPECT_TRUE(holds(open, "label: 外接电压12V")) << open;
    EXPECT_FALSE(holds(open, "callout ")) << open;
    // Closed by itself: the callout is back and the paused refresh asks again at once.
    EXPECT_TRUE(holds(nth(transcript, "wait 5", 1), "selTerGZ")) << transcript;
    const std::string closed = nth(transcript, "show", 2);
    EXPECT_FALSE(holds(closed, "label: 我的位置")) << closed;
    EXPECT_TRUE(holds(closed, "callout ")) << closed;
    EXPECT_TRUE(holds(closed, "button: <image 功能.png>")) << closed;

    EXPECT_TRUE(holds(nth(transcript, "tap 单个定位白.png", 1), "toast: GPS定位开启")) << transcript;
    const std::string route = nth(transcript, "show", 3);
    EXPECT_TRUE(holds(route, "title 终点")) << route;
    EXPECT_TRUE(holds(route, "polyline ")) << route;
    EXPECT_FALSE(holds(route, "label: 我的位置")) << route;
    EXPECT_TRUE(holds(nth(transcript, "tap 单个定位蓝.png", 1), "toast: GPS定位关闭")) << transcript;
    const std::string routeOff = nth(transcript, "show", 4);
    EXPECT_FALSE(holds(routeOff, "polyline ")) << routeOff;
    EXPECT_TRUE(holds(routeOff, "image 101_run_ZD.png")) << routeOff;

    const double level = zoom(routeOff);
    EXPECT_EQ(zoom(nth(transcript, "show", 5)), level + 1) << transcript;
    EXPECT_EQ(zoom(nth(transcript, "show", 6)), level - 1) << transcript;

    const std::string satellite = nth(transcript, "show", 7);
    EXPECT_TRUE(holds(satellite, "map: satellite")) << satellite;
    EXPECT_TRUE(holds(satellite, "segments: 普通地图 | [卫星图]")) << satellite;

    const std::string chooser = nth(transcript, "show", 8);
    EXPECT_TRUE(holds(chooser, "dialog [tag 101] {取  消}")) << chooser;
    EXPECT_TRUE(holds(chooser, "label: 昨天回放")) << chooser;
    EXPECT_TRUE(holds(nth(transcript, "tap #102", 1), "[LogonVC > TrackingVC > HistoryVC]")) << transcript;
    bool yesterdayAsked = false;
    for (const auto& request : server.requests()) {
        if (request.path.ends_with("/selReplayB") && holds(request.query, "sn=868120003000001") &&
            holds(request.query, "timeend=") && holds(request.query, "%2023%3A59%3A59")) {
            yesterdayAsked = true;
        }
    }
    EXPECT_TRUE(yesterdayAsked);

    const std::string commands = nth(transcript, "show", 9);
    EXPECT_TRUE(holds(nth(transcript, "tap callout_order.png", 1), "[LogonVC > TrackingVC > OrderVC]")) << transcript;
    EXPECT_TRUE(holds(commands, "title: 命令设置")) << commands;
}

TEST_F(TrackingControlsThroughTheShellTest, RouteModeHoldsAcrossTheTransferScreenAndShowsThePhone) {
    const ProgramRun run = runProgram(loginScript("solo", "secret2") +
                                      "wait 3\n"
                                      "tap 功能.png\ntap 单个定位白.png\nwait 2\nshow\n"
                                      "tap 功能.png\nwait 5\n"
                                      "tap 设备转移\nwait 2\nback\nwait 60\nshow\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;
    ASSERT_TRUE(holds(transcript, "[LogonVC > TrackingVC > DeviceMoveVC]")) << transcript;

    // The phone is drawn where the route starts, and stays so with the screen back.
    for (const int n : {1, 2}) {
        const std::string shown = nth(transcript, "show", n);
        EXPECT_TRUE(holds(shown, "me: 22.543100,113.936400")) << shown;
        EXPECT_TRUE(holds(shown, "title 终点")) << shown;
        EXPECT_TRUE(holds(shown, "polyline ")) << shown;
        EXPECT_FALSE(holds(shown, "image 101_run_ZD.png")) << shown;
        EXPECT_FALSE(holds(shown, "callout ")) << shown;
    }
    // Asked as the screen loads and appears, and never while route mode is on.
    std::size_t asks = 0;
    for (const auto& request : server.requests()) {
        if (request.path.ends_with("/selTerGZ")) ++asks;
    }
    EXPECT_LE(asks, 2u) << transcript;
}

}  // namespace
}  // namespace tracker::testing
