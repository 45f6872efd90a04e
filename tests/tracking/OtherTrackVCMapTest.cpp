/*
 * Exercises OtherTrackVC, the first tab of a CustomTabBar, through OtherTrackVCFixture. The tests
 * cover layout by model when expanding and collapsing, and route mode with the scripted planner
 * and phone location. They also cover zoom limits, the map type, the panel note, and the refresh
 * timer across hiding, showing, route mode, tab switches and destruction. openShown opens the
 * container and answers the first live request; routeOn taps the location button and answers the
 * newest route search. Every route test expands the map before calling routeOn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "OtherTrackVCFixture.h"
#include "platform/map/Polyline.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Toast.h"
#include "tracking/XuHangVC.h"

namespace tracker::testing_tracking {
namespace {

using platform::kits::LocationError;
using platform::map::DrivingRoute;
using platform::map::RouteStep;

class OtherTrackVCMapTest : public OtherTrackVCFixture {
protected:
    // Opens the container and answers the first live request, so the marker is shown before each
    // test starts.
    void openShown(const std::string& model = "GT02D电动车") {
        open(device(model));
        answerAll(gps("1", tabItem()));
    }
    // Any Polyline overlay counts as the route line.
    bool hasLine() const {
        for (const auto& overlay : tab->mapView()->overlays()) {
            if (std::dynamic_pointer_cast<platform::map::Polyline>(overlay)) return true;
        }
        return false;
    }
    // Switches route mode on with the button and answers the search with a one-step route.
    void routeOn() {
        ASSERT_TRUE(driver.tap(tab->locationbtn()));
        loop->runUntilIdle();
        ASSERT_FALSE(planner->searches().empty());
        // Answers the newest search, from kPhone to the device's 22.55, 113.96, with a route of
        // one step.
        planner->answer(planner->searches().size() - 1,
                        {{DrivingRoute{kPhone, {22.55, 113.96}, {RouteStep{{22.545, 113.955}, "直行", 3, {{1, 1}, {2, 2}}}}, {}}}});
        loop->runUntilIdle();
    }
};

TEST_F(OtherTrackVCMapTest, ExpandingAndCollapsingSetTheHeightsByModel) {
    struct Case {
        const char* model;
        double bottomGap;
        double collapsed;
        double expanded;
    };
    // 114 is the 64 above the view plus a 50 bottom gap, and 144 is 64 plus 80. For GT02D,
    // collapsed = 0.6 * 568 - 114 = 226.8 and expanded = 568 - 114 = 454.
    const std::vector<Case> cases{
        {"GT02D电动车", 50, 0.6 * 568 - 114, 568 - 114},
        {"RI02D电动车", 50, 0.6 * 568 - 114, 568 - 114},
        {"ZU02REDAR", 80, 0.6 * 568 - 144, 568 - 144},
        {"GT06", 80, 0.6 * 568 - 144, 568 - 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        open(device(c.model));
        const auto check = [&](double height) {
            const auto map = tab->mapBg()->frame();
            EXPECT_DOUBLE_EQ(map.height, height);
            // The tab's view starts under the navigation and status bars.
            EXPECT_DOUBLE_EQ(map.y + map.height, 568 - 64 - c.bottomGap);
            EXPECT_DOUBLE_EQ(tab->carBg()->frame().y + tab->carBg()->frame().height, map.y);
            // The card is 0.4 * 568 = 227.2 high; collapsed, the map starts at 227.2, and 454 -
            // 227.2 gives the 226.8 above.
            EXPECT_DOUBLE_EQ(tab->carBg()->frame().height, 0.4 * 568);
            EXPECT_EQ(tab->mapView()->frame(), tab->mapBg()->bounds());
            // The panel rests on the line over the container's tab bar, whatever the model.
            const auto panel = platform::ui::UiDriver::frameInWindow(*tab->runview());
            // 454 for every model, so with a gap of 80 the panel sits in the 30 points below the
            // map.
            EXPECT_DOUBLE_EQ(tab->runview()->frame().maxY(), 568 - 64 - 50);
            // The panel must not overlap the container's tab bar image.
            EXPECT_LE(panel.maxY(), platform::ui::UiDriver::frameInWindow(*container->imageView()).y);
        };
        check(c.collapsed);
        EXPECT_NEAR(tab->carBg()->frame().y, 0, 1e-9) << "the card right under the bar";
        ASSERT_TRUE(driver.tap(tab->expandButton()));
        EXPECT_TRUE(tab->isExpanded());
        EXPECT_TRUE(tab->expandButton()->isSelected());
        EXPECT_EQ(tab->expandButton()->currentImage(), "收缩");
        for (const auto& control : mapControls()) {
            EXPECT_FALSE(control->isHidden());
        }
        check(c.expanded);
        EXPECT_NEAR(tab->mapBg()->frame().y, 0, 1e-9) << "the map takes the card's room";
        ASSERT_TRUE(driver.tap(tab->expandButton()));
        EXPECT_FALSE(tab->isExpanded());
        EXPECT_EQ(tab->expandButton()->currentImage(), "扩大");
        for (const auto& control : mapControls()) {
            EXPECT_TRUE(control->isHidden());
        }
        check(c.collapsed);
        nav->popViewControllerAnimated(false);
        // Fails whatever is still waiting before the next model opens.
        answerAll(support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    }
}

TEST_F(OtherTrackVCMapTest, RouteModeShowsOnTheButtonAndCollapsingTakesItDown) {
    openShown();
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    routeOn();
    // Route mode shows as a selected button with its own image, a route line, the started location
    // service and a search from the phone to the device.
    EXPECT_TRUE(tab->routeMode().locationflag());
    EXPECT_TRUE(tab->locationbtn()->isSelected());
    EXPECT_EQ(tab->locationbtn()->currentImage(), "定位绿");
    EXPECT_TRUE(hasLine());
    EXPECT_TRUE(tab->locService()->isStarted());
    EXPECT_EQ(planner->searches().back().from, kPhone);
    EXPECT_EQ(planner->searches().back().to, (platform::Coordinate{22.55, 113.96}));
    // The tab announces neither start nor end.
    EXPECT_FALSE(platform::ui::Toast::current());

    const auto before = liveRequests();
    // Collapsing ends route mode and sends a live request at once.
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    EXPECT_EQ(liveRequests(), before + 1) << "a refresh at once";
    EXPECT_FALSE(tab->routeMode().locationflag());
    EXPECT_FALSE(tab->locationbtn()->isSelected());
    EXPECT_TRUE(tab->locationbtn()->isHidden());
    EXPECT_FALSE(hasLine());
    EXPECT_TRUE(tab->routeMode().itemArray().empty());
    EXPECT_FALSE(tab->locService()->isStarted());
    EXPECT_FALSE(tab->mapView()->showsUserLocation());
    EXPECT_FALSE(platform::ui::Toast::current());
    // The marker, hidden during route mode, returns with the next answer.
    answerAll(gps("1", tabItem()));
    EXPECT_TRUE(markerShown()) << "the marker comes back with the next answer";
}

TEST_F(OtherTrackVCMapTest, ABlockedPressArmsTheAlertAndLeavesTheButtonAsItWas) {
    openShown();
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    // A denial before any press sets flagdingwei to 1 but raises no alert.
    phone->fail(LocationError::Denied);
    loop->runUntilIdle();
    ASSERT_EQ(tab->routeMode().flagdingwei(), 1);
    ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "not armed yet";

    // Pressing while blocked sets dingwei to 1, leaves route mode off and starts no search.
    ASSERT_TRUE(driver.tap(tab->locationbtn()));
    EXPECT_EQ(tab->routeMode().dingwei(), 1);
    EXPECT_FALSE(tab->routeMode().locationflag());
    EXPECT_FALSE(tab->locationbtn()->isSelected());
    EXPECT_TRUE(planner->searches().empty());

    // Armed, the next refusal raises alert 205 and stops the location manager.
    phone->fail(LocationError::Denied);
    loop->runUntilIdle();
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), 205);
    EXPECT_EQ(alerts[0]->title(), "注意");
    EXPECT_FALSE(tab->locationManager()->isUpdatingLocation());
    ASSERT_TRUE(alerts[0]->pressButton("取消"));

    // A collapse takes down nothing: no refresh is sent for a route that was never on.
    const auto before = liveRequests();
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    EXPECT_EQ(liveRequests(), before);
}

TEST_F(OtherTrackVCMapTest, TheRouteStartsAtThePhonesLastPositionWithBothValues) {
    openShown();
    ASSERT_EQ(tab->routeMode().coordinate2d(), kPhone);
    // A position with either value 0 is ignored; coordinate2d keeps kPhone until a position with
    // both values arrives.
    for (const platform::Coordinate zero : {platform::Coordinate{0, 114.0}, platform::Coordinate{22.6, 0}}) {
        phone->setPosition(zero);
        loop->runUntilIdle();
        EXPECT_EQ(tab->routeMode().coordinate2d(), kPhone);
    }
    phone->setPosition(platform::Coordinate{22.6, 114.0});
    loop->runUntilIdle();
    EXPECT_EQ(tab->routeMode().coordinate2d(), (platform::Coordinate{22.6, 114.0}));
}

TEST_F(OtherTrackVCMapTest, ZoomStaysWithinTenAndNineteenAndNeverGoesTheWrongWay) {
    struct Case {
        double from;
        int tag;
        double to;
    };
    // Tag 101 zooms in by one and 102 out by one, clamped to 10..19: 18.5 goes to 19 and 10.5 to
    // 10. Levels already past a limit (19.5, 9) stay put, and tag 7 changes nothing.
    const std::vector<Case> cases{
        {17, 101, 18}, {18.5, 101, 19}, {19, 101, 19}, {19.5, 101, 19.5}, {12, 102, 11},
        {10.5, 102, 10}, {10, 102, 10}, {9, 102, 9},   {15, 7, 15},
    };
    openShown();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " tag " + std::to_string(c.tag));
        tab->mapView()->setZoomLevel(c.from);
        // Called directly with the tag, as a zoom button would.
        tab->getMapLevel(c.tag);
        EXPECT_DOUBLE_EQ(tab->mapView()->zoomLevel(), c.to);
    }
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(platform::ui::Toast::current());
}

TEST_F(OtherTrackVCMapTest, TheTypeControlSwitchesTheMap) {
    openShown();
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    // Segment 1 gives the satellite map and 0 the standard one.
    ASSERT_TRUE(driver.chooseSegment(tab->segment(), 1));
    EXPECT_EQ(tab->mapView()->mapType(), platform::map::MapType::Satellite);
    ASSERT_TRUE(driver.chooseSegment(tab->segment(), 0));
    EXPECT_EQ(tab->mapView()->mapType(), platform::map::MapType::Standard);
}

TEST_F(OtherTrackVCMapTest, OnlyTheRangeModelOpensTheNoteFromThePanel) {
    openShown("GT02D电动车");
    // For GT02D the panel tap is not handled and nothing is presented; ZU02REDAR presents
    // XuHangVC.
    EXPECT_FALSE(driver.tap(tab->runview()->tapView()));
    EXPECT_FALSE(tab->presentedViewController());
    nav->popViewControllerAnimated(false);

    openShown("ZU02REDAR");
    ASSERT_TRUE(driver.tap(tab->runview()->tapView()));
    loop->runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<XuHangVC>(tab->presentedViewController()));
}

TEST_F(OtherTrackVCMapTest, TheRefreshRunsOnlyWhileShownAndNeverTwice) {
    openShown();
    // After opening, one valid timer repeats every kRefreshInterval, and each tick sends one live
    // request.
    ASSERT_TRUE(refreshRunning());
    EXPECT_EQ(tab->timer()->interval(), OtherTrackVC::kRefreshInterval);
    auto count = liveRequests();
    loop->advance(OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count + 1);

    // Hidden: no timer, no location service.
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop->runUntilIdle();
    EXPECT_FALSE(tab->timer());
    EXPECT_FALSE(tab->locService()->isStarted());
    EXPECT_FALSE(tab->mapView()->delegate());
    count = liveRequests();
    loop->advance(3 * OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count);

    // Shown again: one request at once and one loop; the location service stays off.
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_EQ(liveRequests(), count + 1);
    EXPECT_FALSE(tab->locService()->isStarted());
    EXPECT_TRUE(tab->mapView()->delegate());
    tab->viewWillAppear(false);
    EXPECT_EQ(liveRequests(), count + 2);
    loop->advance(OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count + 3) << "one loop, not two";

    // Route mode pauses the loop; leaving it asks at once and resumes.
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    routeOn();
    count = liveRequests();
    loop->advance(3 * OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count);
    ASSERT_TRUE(driver.tap(tab->locationbtn()));
    EXPECT_EQ(liveRequests(), count + 1);
    EXPECT_FALSE(tab->locationbtn()->isSelected());
    loop->runUntilIdle();
    count = liveRequests();
    loop->advance(OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count + 1);

    // Gone with its container: no timer fires for it any more.
    std::weak_ptr<OtherTrackVC> gone = tab;
    tab.reset();
    container.reset();
    nav->popViewControllerAnimated(false);
    answerAll(support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    EXPECT_TRUE(gone.expired());
    count = liveRequests();
    loop->advance(3 * OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(liveRequests(), count);
}

TEST_F(OtherTrackVCMapTest, RouteModeStaysPausedAcrossATabSwitchAndAPushedScreen) {
    openShown();
    // A second tab to switch to.
    container->setViewControllers({tab, std::make_shared<platform::ui::ViewController>()});
    ASSERT_TRUE(driver.tap(tab->expandButton()));
    routeOn();
    ASSERT_FALSE(markerShown());
    const auto count = liveRequests();
    const auto centre = tab->mapView()->centerCoordinate();

    // Each way leaves the tab when away is true and returns when it is false.
    const std::vector<std::pair<const char*, std::function<void(bool away)>>> ways{
        {"tab switch", [&](bool away) { container->setSelectedIndex(away ? 1 : 0); }},
        {"pushed screen",
         [&](bool away) {
             if (away) {
                 nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
             } else {
                 nav->popViewControllerAnimated(false);
             }
         }},
    };
    for (const auto& [name, go] : ways) {
        go(true);
        // 60 seconds away and 60 back; route mode must still hold with no requests, its line, no
        // marker and the same centre.
        loop->advance(std::chrono::seconds(60));
        go(false);
        loop->advance(std::chrono::seconds(60));
        EXPECT_EQ(liveRequests(), count) << name;
        EXPECT_TRUE(tab->routeMode().locationflag()) << name;
        EXPECT_TRUE(hasLine()) << name;
        EXPECT_FALSE(markerShown()) << name;
        EXPECT_EQ(tab->mapView()->centerCoordinate(), centre) << name;
    }

    // The route button ends it: asked at once, the device is back and the loop goes on.
    ASSERT_TRUE(driver.tap(tab->locationbtn()));
    EXPECT_EQ(liveRequests(), count + 1);
    answerAll(gps("1", tabItem()));
    EXPECT_TRUE(markerShown());
    loop->advance(OtherTrackVC::kRefreshInterval);
    EXPECT_GT(liveRequests(), count + 1);
}

}  // namespace
}  // namespace tracker::testing_tracking
