#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ShellScriptFixture.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using ::testing::HasSubstr;

// A device card of two labels and a button over a map in its white frame; 扩大 raises the frame
// over the card's lower part, as the tracking tab enlarges its map.
class EnlargingMapScreen : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("跟踪");
        view()->addSubview(std::make_shared<Label>(Rect{10, 100, 150, 20}, "防盗未知"));
        view()->addSubview(std::make_shared<Label>(Rect{10, 130, 150, 20}, "电瓶电压"));
        auto stop = std::make_shared<Button>(Rect{200, 100, 80, 30});
        stop->setTitle("停止");
        stop->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++stops; });
        view()->addSubview(stop);
        frame_ = std::make_shared<View>(Rect{0, 160, 320, 300});
        frame_->setBackgroundColor(Color::white());
        frame_->addSubview(std::make_shared<platform::map::MapView>(frame_->bounds()));
        auto enlarge = std::make_shared<Button>(Rect{270, 10, 40, 40});
        enlarge->setTitle("扩大");
        enlarge->addTarget(ControlEvent::TouchUpInside, [this](Control&) { frame_->setFrame({0, 110, 320, 350}); });
        frame_->addSubview(enlarge);
        view()->addSubview(frame_);
    }

    int stops = 0;

private:
    std::shared_ptr<View> frame_;
};

class ConsoleShellCoverTest : public ShellScriptFixture {
protected:
    ConsoleShellCoverTest() { window->setRootViewController(std::make_shared<NavigationController>(screen)); }

    std::shared_ptr<EnlargingMapScreen> screen = std::make_shared<EnlargingMapScreen>();
};

// What the enlarged map lies over is marked as rows under a bar are, wholly or in part.
TEST_F(ConsoleShellCoverTest, WhatTheEnlargedMapCoversIsMarked) {
    EXPECT_THAT(run("show\n"), HasSubstr("label: 防盗未知\nlabel: 电瓶电压\nbutton: 停止\n"));
    EXPECT_EQ(run("tap 扩大\n"),
              "> tap 扩大\n"
              "~ label: 防盗未知 [partly covered]\n"
              "~ label: 电瓶电压 [covered]\n"
              "~ button: 停止 [partly covered]\n");
}

// A tap on what the map hides names the map; what shows of a view partly hidden is still tapped.
TEST_F(ConsoleShellCoverTest, ATapOnWhatTheMapHidesNamesTheMap) {
    run("tap 扩大\n");
    EXPECT_THAT(run("tap 电瓶电压\n"), HasSubstr("> tap 电瓶电压\n\"电瓶电压\" cannot be tapped now: covered by map: standard"));
    EXPECT_EQ(run("tap 停止\n"), "> tap 停止\n(nothing changed)\n");
    EXPECT_EQ(screen->stops, 1);
}

// The navigation bar is drawn up under the status bar: a label there is hidden by it.
TEST_F(ConsoleShellCoverTest, TheNavigationBarHidesWhatLiesUnderItAndTheStatusBar) {
    screen->view()->addSubview(std::make_shared<Label>(Rect{10, 2, 150, 15}, "电门"));
    EXPECT_THAT(run("show\n"), HasSubstr("label: 电门 [covered]\n"));
    EXPECT_EQ(run("tap 电门\n"), "> tap 电门\n\"电门\" cannot be tapped now: covered by the navigation bar\n");
}

}  // namespace
}  // namespace tracker::shell
