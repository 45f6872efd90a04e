/*
 * Tests the tracking screen's FunctionMenu through TrackingVCFixture. It covers which items each
 * model shows and where, and how opening the menu hides the callout and locks the map. It also
 * covers the auto-close timer, its clash with item presses and quick reopening, and how leaving
 * the screen keeps the live refresh paused until the screen returns. Time moves only when a test
 * advances the fixture's loop, and answers come only from answerAll, so liveRequests can be
 * counted exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackingVCFixture.h"
#include "accounts/HomeVC.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toast.h"
#include "tracking/CallOutAnnotationView.h"

namespace tracker::testing_tracking {
namespace {

using platform::ui::Rect;

// In every case, flag equals the number of items shown. open is moreBtn's frame once the menu is
// open.
struct MenuCase {
    const char* name;
    const char* model;
    const char* ctrl;
    const char* stat;
    int flag;
    Rect open;
    std::vector<std::string> items;  // image and caption of each item shown, in order
    std::vector<Rect> itemFrames;
};

class FunctionMenuItemsTest : public TrackingVCFixture, public ::testing::WithParamInterface<MenuCase> {};

// An item counts only while its button has a superview. Frames are appended in the same order as
// the text, so the two vectors stay aligned. A button with no image gives text that starts with a
// space.
std::vector<std::string> shownItems(const FunctionMenu& menu, std::vector<Rect>& frames) {
    std::vector<std::string> items;
    const std::vector<std::pair<std::shared_ptr<platform::ui::Button>, std::shared_ptr<platform::ui::Label>>> pairs{
        {menu.locationBtn(), menu.label1()}, {menu.locationBtn1(), menu.label2()}, {menu.locationBtn2(), menu.label3()}};
    for (const auto& [button, label] : pairs) {
        if (!button->superview()) continue;
        items.push_back(button->currentImage().value_or("") + " " + label->text());
        frames.push_back(button->frame());
    }
    return items;
}

// The open frame widens with the item count: 40, 100 or 180 wide, ending at x = 310 for one item
// and 305 for two or three. The closed frame is 270 before the first open but 265 after a close.
TEST_P(FunctionMenuItemsTest, ItemsAndFramesFollowModelCapabilitiesAndState) {
    const auto& c = GetParam();
    open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::model, c.model},
                {Car::ctrl, c.ctrl}, {Car::stat, c.stat}, {Car::vol, "12.5"}}));
    const auto& menu = tracking->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->flag(), c.flag);
    EXPECT_EQ(menu->moreBtn()->frame(), (Rect{270, 10, 40, 40}));
    std::vector<Rect> frames;
    EXPECT_EQ(shownItems(*menu, frames), c.items);
    EXPECT_EQ(frames, c.itemFrames);

    tracking->moreBtnClick();
    EXPECT_EQ(menu->moreBtn()->frame(), c.open);
    tracking->moreBtnClick();
    EXPECT_EQ(menu->moreBtn()->frame(), (Rect{265, 10, 40, 40}));
}

// Each case's name becomes its test name through the lambda.
INSTANTIATE_TEST_SUITE_P(
    Models, FunctionMenuItemsTest,
    ::testing::Values(
        MenuCase{"route_only", "RI02D", "2", "0", 1, {270, 10, 40, 40}, {"单个定位白.png 我的位置"}, {{0, 20, 40, 40}}},
        MenuCase{"arm_set",
                 "ZI06R",
                 "2",
                 "2",
                 2,
                 {205, 10, 100, 180},
                 {"单个定位白.png 我的位置", "已设防1.png 已设防"},
                 {{30, 20, 40, 40}, {30, 90, 40, 40}}},
        MenuCase{"power_cut",
                 "GT06",
                 "1024",
                 "0",
                 2,
                 {205, 10, 100, 180},
                 {"单个定位白.png 我的位置", "闪电红.png 外接电源被切断"},
                 {{30, 20, 40, 40}, {30, 90, 40, 40}}},
        MenuCase{"all_three",
                 "GT02D电动车",
                 "34",
                 "32",
                 3,
                 {125, 10, 180, 180},
                 {"单个定位白.png 我的位置", "未设防.png 已撤防", "闪电蓝.png 外接电压12.5V"},
                 {{70, 20, 40, 40}, {25, 90, 40, 40}, {115, 90, 40, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

// openWithMenu opens a ZI06R and runs the loop idle so the first live request is pending. It then
// answers that request with a fix at latitude.
class FunctionMenuTest : public TrackingVCFixture {
protected:
    // The answers put the device at `latitude`.
    void openWithMenu(const std::string& latitude = "22.5") {
        open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::model, "ZI06R"},
                    {Car::ctrl, "2"}}));
        loop->runUntilIdle();
        answerAll(latitude);
    }
    void answerAll(const std::string& latitude = "22.5") {
        // Keeps answering until answerPending finds nothing left, so no queued request stays
        // unanswered.
        while (http->answerPending("selTerGZ", gps("1", liveItem(latitude, "113.9")))) {
        }
        loop->runUntilIdle();
    }
};

// The request count is taken after the first answers, so any later change comes from the menu.
// Nothing is asked during 3.9 s of open menu. At 4.0 s the menu closes, and the next idle run
// sends exactly one request.
TEST_F(FunctionMenuTest, OpenLocksAndPausesThenClosesItselfAfterFourSecondsAndTheRefreshGoesOn) {
    openWithMenu();
    const auto& menu = tracking->menu();
    ASSERT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    const auto before = liveRequests();

    tracking->moreBtnClick();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(tracking->mapView()->isUserInteractionEnabled());
    EXPECT_FALSE(tracking->calloutMapAnnotation());
    EXPECT_TRUE(menu->mainBtnTimer());
    loop->advance(std::chrono::milliseconds(3900));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(liveRequests(), before);

    loop->advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(tracking->mapView()->isUserInteractionEnabled());
    EXPECT_FALSE(menu->mainBtnTimer());
    // The callout comes back and the refresh resumes, though route mode was never used.
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    loop->runUntilIdle();
    EXPECT_EQ(liveRequests(), before + 1);
    answerAll();
    // After kCloseEnd the closing has finished: the items are hidden and the button shows its
    // closed background.
    loop->advance(FunctionMenu::kCloseEnd);
    EXPECT_TRUE(menu->locationBtn()->isHidden());
    EXPECT_EQ(menu->moreBtn()->currentBackgroundImage(), "功能.png");
}

// The press at 3.8 s lets the 4.0 s auto-close fall inside the next 200 ms advance. The three
// clicks close, open and reopen before kCloseEnd, so the end of that close must not hide a menu
// that is open again.
TEST_F(FunctionMenuTest, AnItemPressedJustBeforeTheAutoCloseAndAReopenInsideTheCloseKeepTheMenuRight) {
    openWithMenu();
    const auto& menu = tracking->menu();
    tracking->moreBtnClick();
    loop->advance(std::chrono::milliseconds(3800));
    menu->locationBtn1()->sendActions(platform::ui::ControlEvent::TouchUpInside);
    // The auto-close at 4 s closes it; the item's close 0.1 s later finds it closed.
    loop->advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(menu->isOpen());
    loop->advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(menu->isOpen());

    // Reopened before the close has ended: the items stay shown.
    tracking->moreBtnClick();
    tracking->moreBtnClick();
    tracking->moreBtnClick();
    loop->advance(FunctionMenu::kCloseEnd);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(menu->locationBtn()->isHidden());

    // Closed early by hand: the auto-close is gone.
    tracking->moreBtnClick();
    loop->advance(FunctionMenu::kAutoClose);
    EXPECT_FALSE(menu->isOpen());
}

// The route item turns locationflag on and recolours its image and label. Even two refresh
// intervals after the menu closes, no live request is sent. Toast::clear leaves no toast behind
// for later tests.
TEST_F(FunctionMenuTest, TheRouteItemSwitchesRouteModeAndTheMenuClosesWithoutResumingTheRefresh) {
    openWithMenu();
    const auto& menu = tracking->menu();
    tracking->moreBtnClick();
    const auto before = liveRequests();
    menu->locationBtn()->sendActions(platform::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(tracking->routeMode().locationflag());
    EXPECT_EQ(menu->locationBtn()->currentImage(), "单个定位蓝.png");
    EXPECT_EQ(menu->label1()->textColor(), platform::ui::Color::rgb255(100, 189, 6));
    loop->advance(FunctionMenu::kRouteClose);
    EXPECT_FALSE(menu->isOpen());
    loop->advance(TrackingVC::kRefreshInterval * 2);
    EXPECT_EQ(liveRequests(), before);
    platform::ui::Toast::clear();
}

// The ways out the bar leaves reachable while the menu is open, and whether the screen stays on
// the stack behind the next one.
struct WayOut {
    const char* name;
    bool listBelow;  // a device list under the screen: the back button pops to it
    bool transfer;   // the transfer button, else the back button
    // When false, the test ends before trying to come back to the screen.
    bool staysOnStack;
};

class FunctionMenuWayOutTest : public FunctionMenuTest, public ::testing::WithParamInterface<WayOut> {
protected:
    // Sends TouchDown to the transfer button and TouchUpInside to the back button. It then
    // requires some other screen to be on top.
    void takeWayOut(const WayOut& way) {
        const auto& item = way.transfer ? tracking->navigationItem().rightBarButtonItem()
                                        : tracking->navigationItem().leftBarButtonItem();
        auto button = std::dynamic_pointer_cast<platform::ui::Button>(item->customView());
        ASSERT_TRUE(button);
        button->sendActions(way.transfer ? platform::ui::ControlEvent::TouchDown
                                         : platform::ui::ControlEvent::TouchUpInside);
        loop->runUntilIdle();
        ASSERT_NE(nav->topViewController(), tracking);
    }
};

// The menu is opened 2 s before leaving, so its 4 s auto-close fires while the screen is hidden.
// After 600 s the count must be unchanged. Coming back sends one request at once and one more
// after kRefreshInterval.
TEST_P(FunctionMenuWayOutTest, AHiddenScreenNeverResumesItsRefreshAndResumesAsItComesBack) {
    const auto& way = GetParam();
    // With a list pushed first, the back button pops to it, taking this screen off the stack,
    // which is why that case does not stay on it.
    if (way.listBelow) nav->pushViewController(std::make_shared<HomeVC>(), false);
    openWithMenu();
    const auto before = liveRequests();
    tracking->moreBtnClick();
    loop->advance(std::chrono::seconds(2));
    takeWayOut(way);

    // The menu closes itself behind the next screen; ten minutes later nothing has been asked.
    loop->advance(std::chrono::seconds(600));
    EXPECT_FALSE(tracking->menu()->isOpen());
    EXPECT_EQ(liveRequests(), before);
    if (!way.staysOnStack) return;

    nav->popToViewController(tracking.get(), false);
    loop->runUntilIdle();
    EXPECT_EQ(liveRequests(), before + 1) << "resumed at once";
    answerAll();
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    loop->advance(TrackingVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), before + 2);
}

// Only backPopsToTheList leaves the stack, so only the other two cases check the resumed refresh.
INSTANTIATE_TEST_SUITE_P(Ways, FunctionMenuWayOutTest,
                         ::testing::Values(WayOut{"transfer", false, true, true},
                                           WayOut{"backPushesAList", false, false, true},
                                           WayOut{"backPopsToTheList", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With latitude "0" in the answers there is no callout. Neither closing the menu nor tapping the
// map twice through closeWindowt creates one, and isFlag stays false.
TEST_F(FunctionMenuTest, WithoutAFixNeitherTheMenuCloseNorAMapTapOpensACallout) {
    openWithMenu("0");
    ASSERT_FALSE(tracking->calloutMapAnnotation());

    tracking->moreBtnClick();
    tracking->moreBtnClick();
    EXPECT_FALSE(tracking->calloutMapAnnotation()) << "menu closed";
    tracking->closeWindowt();
    tracking->closeWindowt();
    EXPECT_FALSE(tracking->calloutMapAnnotation()) << "map tapped twice";
    EXPECT_FALSE(tracking->isFlag());
}

}  // namespace
}  // namespace tracker::testing_tracking
