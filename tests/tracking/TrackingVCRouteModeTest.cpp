/*
 * Checks route mode, which the location button turns on and off on the tracking screen. A scripted
 * route planner and a controllable phone location are installed; entering the mode asks for a
 * driving route from the phone to the device, and the answer clears the map, then draws route
 * nodes and one line. Further tests cover answers that arrive after the mode was left, pausing and
 * resuming the live refresh in both button layouts, waiting for the phone's first position, and a
 * location denial with its settings alert. They also cover node views, turned arrows, and keeping
 * the route through pushed screens, the clock and the function menu. The destructor installs a
 * StraightRoutePlanner and a fresh PhoneLocation for later tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TrackingVCFixture.h"
#include "platform/kits/PhoneLocation.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/kits/PhoneServicesStandin.h"
#include "platform/map/MapText.h"
#include "platform/map/StraightRoutePlanner.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Toast.h"
#include "support/PixelExpectations.h"
#include "support/ScriptedRoutePlanner.h"

namespace tracker::testing_tracking {
namespace {

using platform::Coordinate;
using platform::kits::AuthorizationStatus;
using platform::kits::LocationError;
using platform::map::DrivingRoute;
using platform::map::DrivingRouteResult;
using platform::map::RouteStep;

// The phone position every route search is expected to start from.
const Coordinate kPhone{22.54, 113.95};

// A step whose points are numbered from `first`, so that their order shows on the line.
RouteStep step(double lat, const std::string& instruction, int direction, std::vector<double> xs) {
    // The step stands at (lat, 114.0), and each x becomes the point (x, x), so the line check
    // below reads back only x values.
    RouteStep s{{lat, 114.0}, instruction, direction, {}};
    for (double x : xs) s.points.push_back({x, x});
    return s;
}

class TrackingVCRouteModeTest : public TrackingVCFixture {
protected:
    TrackingVCRouteModeTest() {
        platform::kits::installPhoneLocation(phone);
        // Authorized and given a position, so one press can search at once; tests that need
        // otherwise change the phone afterwards.
        phone->setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
        phone->setPosition(kPhone);
        platform::map::installRoutePlanner(planner);
        platform::ui::Toast::clear();
    }
    ~TrackingVCRouteModeTest() override {
        platform::map::installRoutePlanner(std::make_shared<platform::map::StraightRoutePlanner>());
        platform::kits::installPhoneLocation(std::make_shared<platform::kits::PhoneLocation>());
        platform::ui::Toast::clear();
    }

    // Opens the screen without the function menu and shows the device's marker.
    void openShown() {
        open();
        loop->runUntilIdle();
        answerLive(gps("1", liveItem("22.5", "113.9")));
    }
    void press() {
        // getMyLocation toggles route mode; draining the loop lets any work the press queued run.
        tracking->getMyLocation();
        loop->runUntilIdle();
    }
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        // The shown toast comes first, then the queued ones, so every message a press raised can
        // be compared in order.
        if (auto shown = platform::ui::Toast::current()) texts.push_back(shown->text());
        for (const auto& text : platform::ui::Toast::pending()) texts.push_back(text);
        return texts;
    }
    // The route nodes on the map, as "type title degree".
    std::vector<std::string> nodes() const {
        std::vector<std::string> shown;
        for (const auto& a : tracking->mapView()->annotations()) {
            // Only RouteAnnotation nodes count; the device's marker and bubble are skipped, and a
            // missing title reads as empty.
            if (auto node = std::dynamic_pointer_cast<RouteAnnotation>(a)) {
                shown.push_back(std::to_string(node->type()) + " " + node->title().value_or("") + " " +
                                std::to_string(node->degree()));
            }
        }
        return shown;
    }

    std::shared_ptr<platform::kits::PhoneLocation> phone = std::make_shared<platform::kits::PhoneLocation>();
    std::shared_ptr<support::ScriptedRoutePlanner> planner = std::make_shared<support::ScriptedRoutePlanner>();
};

TEST_F(TrackingVCRouteModeTest, TheResultClearsTheMapThenDrawsNodesAndOneLine) {
    DrivingRoute three{{22.54, 113.95},
                       {22.5, 113.9},
                       {step(1, "出发", 3, {1, 2}), step(2, "右转", 0, {3}), step(3, "到达", 11, {4, 5, 6})},
                       {{{22.52, 113.92}, "收费站"}}};
    DrivingRoute one{{22.54, 113.95}, {22.5, 113.9}, {step(1, "直行", 6, {7, 8})}, {}};
    // planPointCounts is the points summed over all steps: 2 for the one-step route, and 2 + 1 + 3
    // = 6 for the three-step route.
    struct Case {
        const char* name;
        DrivingRouteResult result;
        int error;
        std::vector<std::string> nodes;
        int planPointCounts;
        std::vector<double> line;
    };
    // The degree is the step's direction times 30: 3 gives 90, 6 gives 180 and 11 gives 330. Types
    // read 0 for the start node, 1 for the end, 4 for a step and 5 for a waypoint. An error gives
    // no nodes even when the result holds a route.
    const std::vector<Case> cases{
        {"error", {{three}}, platform::map::kRouteSearchNetworkError, {}, 0, {}},
        {"no route", {}, 0, {}, 0, {}},
        {"one step", {{one}}, 0, {"0 起点 0", "4 直行 180"}, 2, {7, 8}},
        {"three steps",
         {{three}},
         0,
         {"0 起点 0", "4 出发 90", "4 右转 0", "1 终点 0", "4 到达 330", "5 收费站 0"},
         6,
         {1, 2, 3, 4, 5, 6}},
    };
    openShown();
    // All cases share one screen, so each round leaves route mode and answers the live reads,
    // which brings the marker back for the next round.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(markerShown());
        press();
        // Searches accumulate, one per round, so round i reads index i.
        ASSERT_EQ(planner->searches().size(), i + 1);
        EXPECT_EQ(planner->searches()[i].from, kPhone);
        EXPECT_EQ(planner->searches()[i].to, (Coordinate{22.5, 113.9}));
        planner->answer(i, c.result, c.error);
        loop->runUntilIdle();

        EXPECT_EQ(nodes(), c.nodes);
        EXPECT_EQ(tracking->routeMode().itemArray().size(), c.nodes.size());
        // Found or not, the device's marker and callout are gone with everything else.
        EXPECT_EQ(tracking->mapView()->annotations().size(), c.nodes.size());
        EXPECT_FALSE(markerShown());
        EXPECT_FALSE(mapHas(tracking->calloutMapAnnotation()));
        const auto& line = tracking->routeMode().polyLine();
        EXPECT_EQ(line != nullptr, !c.line.empty());
        EXPECT_EQ(tracking->mapView()->overlays().size(), c.line.empty() ? 0u : 1u);
        if (line) {
            EXPECT_EQ(tracking->routeMode().planPointCounts(), c.planPointCounts);
            std::vector<double> xs;
            for (const auto& p : line->points()) xs.push_back(p.x);
            EXPECT_EQ(xs, c.line);
            auto style = tracking->mapView()->viewForOverlay(*line);
            ASSERT_TRUE(style);
            // The line is drawn 3 wide in blue at 0.7 opacity.
            EXPECT_EQ(style->lineWidth(), 3);
            EXPECT_EQ(style->strokeColor(), platform::ui::Color::rgb(0, 0, 1, 0.7));
        }

        // Leaving takes the route off; the next answers bring the device back.
        press();
        EXPECT_TRUE(nodes().empty());
        EXPECT_TRUE(tracking->mapView()->overlays().empty());
        // Answers every pending live read until none is left.
        while (http->answerPending("selTerGZ", gps("1", liveItem("22.5", "113.9")))) {
        }
        loop->runUntilIdle();
    }
}

TEST_F(TrackingVCRouteModeTest, ASupersededResultIsDropped) {
    DrivingRoute one{{22.54, 113.95}, {22.5, 113.9}, {step(1, "直行", 0, {1})}, {}};
    openShown();
    // Three presses mean on, off, on; leaving sends no search, hence two.
    press();
    press();
    press();
    ASSERT_EQ(planner->searches().size(), 2u);
    // The first search's answer comes after route mode was left and entered again.
    planner->answer(0, {{one}});
    loop->runUntilIdle();
    // The first answer belongs to a finished visit to route mode and is dropped; the second draws
    // its start node and one step node.
    EXPECT_TRUE(nodes().empty());
    planner->answer(1, {{one}});
    loop->runUntilIdle();
    EXPECT_EQ(nodes().size(), 2u);
    press();
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(tracking->mapView()->overlays().empty());
}

// Model and ctrl choose the layout. An empty onToasts marks the single-button layout, which shows
// no message on entering.
struct LayoutCase {
    const char* name;
    const char* model;
    const char* ctrl;
    std::vector<std::string> onToasts;
};

class TrackingVCRouteLayoutTest : public TrackingVCRouteModeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TrackingVCRouteLayoutTest, OnPausesTheRefreshAndOffResumesItWithARequestAtOnce) {
    const auto& c = GetParam();
    open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::model, c.model},
                {Car::ctrl, c.ctrl}}));
    loop->runUntilIdle();
    // Clears the live reads asked at start-up before requests are counted.
    while (http->answerPending("selTerGZ", gps("0"))) {
    }
    const bool singleButton = c.onToasts.empty();
    const auto before = liveRequests();
    platform::ui::UiDriver driver(window);
    // Only in the single-button layout, the button's picture swaps from location2.png to
    // location1.png on entering and back on leaving.
    EXPECT_EQ(driver.findByImage("location2.png") != nullptr, singleButton);

    press();
    EXPECT_TRUE(tracking->routeMode().locationflag());
    EXPECT_FALSE(tracking->routeMode().isFlag1());
    EXPECT_EQ(tracking->routeMode().dingwei(), 1);
    EXPECT_TRUE(tracking->mapView()->showsUserLocation());
    EXPECT_EQ(tracking->mapView()->locationViewStyle(), (platform::map::LocationViewStyle{true, false, {0, 0}}));
    EXPECT_EQ(toasts(), c.onToasts);
    EXPECT_EQ(driver.findByImage("location1.png") != nullptr, singleButton);
    // Three refresh intervals pass without a live request while the mode is on.
    loop->advance(TrackingVC::kRefreshInterval * 3);
    EXPECT_EQ(liveRequests(), before);

    platform::ui::Toast::clear();
    press();
    EXPECT_FALSE(tracking->routeMode().locationflag());
    // Leaving flips locationflag and isFlag1 and hides the user's location.
    EXPECT_TRUE(tracking->routeMode().isFlag1());
    EXPECT_FALSE(tracking->mapView()->showsUserLocation());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"GPS定位关闭"}));
    EXPECT_EQ(driver.findByImage("location2.png") != nullptr, singleButton);
    // One request at once, and the resumed timer's right after it.
    EXPECT_EQ(liveRequests(), before + 2);

    // A search that cannot be sent is announced all the same.
    planner->refuses = true;
    platform::ui::Toast::clear();
    press();
    // With the planner refusing, the mode still turns on and announces itself.
    EXPECT_TRUE(tracking->routeMode().locationflag());
    EXPECT_EQ(toasts(), c.onToasts);
}

// Each layout case runs the whole test, named by its name field.
INSTANTIATE_TEST_SUITE_P(Layouts, TrackingVCRouteLayoutTest,
                         ::testing::Values(LayoutCase{"single_button", "GT06", "0", {}},
                                           LayoutCase{"menu", "ZI06R", "2", {"GPS定位开启"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackingVCRouteModeTest, WithoutAPhonePositionTheSearchWaitsForTheFirstReport) {
    // There is no position yet, so the press sends no search until the phone reports one.
    phone->setPosition(std::nullopt);
    openShown();
    press();
    EXPECT_TRUE(planner->searches().empty());
    phone->setPosition(kPhone);
    loop->runUntilIdle();
    ASSERT_EQ(planner->searches().size(), 1u);
    EXPECT_EQ(planner->searches()[0].from, kPhone);
    // A refused request leaves route mode on and the map as it was.
    planner->refuses = true;
    press();
    // Leave, then enter again against a refusing planner: no second search is recorded.
    press();
    EXPECT_EQ(planner->searches().size(), 1u);
    EXPECT_TRUE(tracking->routeMode().locationflag());
    EXPECT_TRUE(markerShown());
}

TEST_F(TrackingVCRouteModeTest, ADenialBlocksTheButtonAndOnlyAfterAPressBringsUpTheSettingsAlert) {
    auto services = std::make_shared<platform::kits::PhoneServicesRecorder>();
    // The recorder captures what the screen asks the phone services to open.
    platform::kits::installPhoneServices(services);
    phone->setAuthorizationStatus(AuthorizationStatus::Denied);
    openShown();
    // The denial at load: blocked, but no alert.
    EXPECT_EQ(tracking->routeMode().flagdingwei(), 1);
    EXPECT_EQ(alertCount(), 0u);

    // A press while denied keeps the mode off and shows one alert with route mode's location tag.
    press();
    EXPECT_FALSE(tracking->routeMode().locationflag());
    EXPECT_EQ(tracking->routeMode().dingwei(), 1);
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), RouteMode::kLocationAlertTag);
    EXPECT_EQ(alerts[0]->message(), "定位服务未开启，请到 设置-隐私 中打开定位服务");
    // Confirming asks to open the location settings page.
    EXPECT_TRUE(alerts[0]->pressButton("确定"));
    EXPECT_EQ(services->asked(), (std::vector<std::string>{"open prefs:root=LOCATION_SERVICES"}));
    // Put back before the rest of the test, so later requests do not land in this recorder.
    platform::kits::installPhoneServices(std::make_shared<platform::kits::PhoneServicesStandin>());

    // Granted while in use in the settings: the button works at once.
    phone->setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    // The authorization change reaches the screen through the loop and clears both blocks.
    loop->runUntilIdle();
    EXPECT_EQ(tracking->routeMode().flagdingwei(), 0);
    EXPECT_EQ(tracking->routeMode().dingwei(), 0);
    press();
    EXPECT_TRUE(tracking->routeMode().locationflag());

    // Other failures change nothing.
    phone->fail(LocationError::LocationUnknown);
    phone->fail(LocationError::Network);
    // Neither an unknown-location failure nor a network failure blocks the button or raises an
    // alert.
    loop->runUntilIdle();
    EXPECT_EQ(tracking->routeMode().flagdingwei(), 0);
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 0u);
}

TEST_F(TrackingVCRouteModeTest, NodeViewsUseTheBundleImagesAndTurnStepArrows) {
    open();
    struct Case {
        std::int32_t type;
        const char* identifier;
        bool standsOnPoint;
    };
    // Types 0 to 5 each get their own reuse identifier, and the table marks only the start and end
    // nodes as standing on their point.
    for (const Case& c : {Case{0, "start_node", true}, Case{1, "end_node", true}, Case{2, "bus_node", false},
                          Case{3, "rail_node", false}, Case{4, "route_node", false}, Case{5, "waypoint_node", false}}) {
        SCOPED_TRACE(c.identifier);
        auto node = std::make_shared<RouteAnnotation>();
        node->setType(c.type);
        node->setDegree(90);
        auto view = tracking->viewForAnnotation(*tracking->mapView(), node);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->reuseIdentifier(), c.identifier);
        EXPECT_TRUE(view->canShowCallout());
        EXPECT_EQ(view->annotation(), node);
        if (c.standsOnPoint && view->image()) {
            // Lifting by half the height puts the picture's bottom edge on the coordinate; this is
            // checked only when the bundle image loaded.
            EXPECT_EQ(view->centerOffset().y, -view->frame().size().height / 2);
        }
    }
    auto other = std::make_shared<RouteAnnotation>();
    other->setType(6);
    // Type 6 gets no view, and a missing bundle file gives no path.
    EXPECT_FALSE(tracking->viewForAnnotation(*tracking->mapView(), other));
    EXPECT_FALSE(RouteMode::getMyBundlePath1("images/no_such_file.png"));
}

TEST_F(TrackingVCRouteModeTest, AStepArrowTurnedAnyWayIsDrawnWhole) {
    open();
    const auto path = RouteMode::getMyBundlePath1("images/icon_direction.png");
    ASSERT_TRUE(path);
    const auto arrow = platform::ui::ImageStore::shared().image(*path);
    ASSERT_TRUE(arrow);
    for (const int degree : {0, 30, 90, 120, 225}) {
        SCOPED_TRACE(degree);
        auto node = std::make_shared<RouteAnnotation>();
        node->setType(4);
        node->setDegree(degree);
        auto view = tracking->viewForAnnotation(*tracking->mapView(), node);
        ASSERT_TRUE(view);
        // The view takes the turned arrow's bounding box, so its corners stand out of the
        // upright arrow's box and still show.
        const double turn = degree * std::numbers::pi / 180;
        const double cosine = std::abs(std::cos(turn));
        const double sine = std::abs(std::sin(turn));
        // At 90 degrees the cosine is 0 and the sine 1, so the box is the arrow's height by its
        // width. At 30 degrees a 20 by 40 arrow gets about 20·0.866 + 40·0.5 = 37.3 wide and
        // 20·0.5 + 40·0.866 = 44.6 high.
        EXPECT_NEAR(view->frame().size().width, arrow->pixelWidth() * cosine + arrow->pixelHeight() * sine, 1);
        EXPECT_NEAR(view->frame().size().height, arrow->pixelWidth() * sine + arrow->pixelHeight() * cosine, 1);
        const auto picture = platform::ui::Renderer::picture(*view, 1);
        ASSERT_TRUE(picture);
        // The drawn picture covers the arrow's own area to within 1%, so no part is clipped.
        EXPECT_NEAR(support::coverOf(*picture), support::coverOf(*arrow), support::coverOf(*arrow) * 0.01);
    }
}

// Route mode left alone while the user does something else: the refresh stays paused and the map
// keeps to the route until the route button ends it.
class TrackingVCRouteModeHeldTest : public TrackingVCRouteModeTest,
                                    public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The device of the case, shown, then route mode on with its route drawn.
    void openInRouteMode() {
        const auto& c = GetParam();
        open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::model, c.model},
                    {Car::ctrl, c.ctrl}}));
        loop->runUntilIdle();
        answerAll("22.5");
        // ASSERT here returns only from this helper, so a failed setup lets the calling test go
        // on.
        ASSERT_TRUE(markerShown());
        press();
        ASSERT_EQ(planner->searches().size(), 1u);
        planner->answer(0, {{DrivingRoute{kPhone, {22.5, 113.9}, {step(1, "直行", 0, {1, 2})}, {}}}});
        loop->runUntilIdle();
        // The answered route gives the start node and one step node, and the marker is off the
        // map.
        ASSERT_EQ(nodes().size(), 2u);
        ASSERT_FALSE(markerShown());
    }
    // Answers every pending live read at this latitude, then runs what those answers queued.
    void answerAll(const std::string& latitude) {
        while (http->answerPending("selTerGZ", gps("1", liveItem(latitude, "113.9")))) {
        }
        loop->runUntilIdle();
    }
    void expectRouteAlone(const std::string& when) const {
        EXPECT_TRUE(tracking->routeMode().locationflag()) << when;
        EXPECT_EQ(nodes().size(), 2u) << when;
        EXPECT_EQ(tracking->mapView()->overlays().size(), 1u) << when;
        EXPECT_FALSE(markerShown()) << when;
        EXPECT_FALSE(mapHas(tracking->calloutMapAnnotation())) << when;
        // The map stays centred on the phone, not on the device.
        EXPECT_EQ(tracking->mapView()->centerCoordinate(), kPhone) << when;
    }
};

TEST_P(TrackingVCRouteModeHeldTest, APushedScreenAndTheClockLeaveTheRouteAndThePauseAsTheyWere) {
    // Two refreshes asked before route mode began, answered after it.
    open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::model, GetParam().model},
                {Car::ctrl, GetParam().ctrl}}));
    loop->runUntilIdle();
    answerAll("22.5");
    // Two refresh intervals send two live reads that stay unanswered until the route is drawn.
    loop->advance(TrackingVC::kRefreshInterval);
    loop->advance(TrackingVC::kRefreshInterval);
    const auto asked = liveRequests();
    press();
    ASSERT_EQ(planner->searches().size(), 1u);
    planner->answer(0, {{DrivingRoute{kPhone, {22.5, 113.9}, {step(1, "直行", 0, {1, 2})}, {}}}});
    loop->runUntilIdle();

    // One of those late answers, moved to 22.6, leaves the route alone.
    ASSERT_TRUE(http->answerPending("selTerGZ", gps("1", liveItem("22.6", "113.9"))));
    loop->runUntilIdle();
    expectRouteAlone("a late answer on screen");

    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop->runUntilIdle();
    // The other late answer arrives while another screen is on top.
    ASSERT_TRUE(http->answerPending("selTerGZ", gps("1", liveItem("22.7", "113.9"))));
    loop->advance(std::chrono::seconds(60));
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    loop->advance(std::chrono::seconds(60));
    EXPECT_EQ(liveRequests(), asked) << "paused while route mode is on, hidden or shown";
    expectRouteAlone("back from the pushed screen");

    // The route button ends it: asked at once, and the device is drawn where it is now.
    press();
    // Leaving asks for a live read at once rather than waiting an interval.
    EXPECT_GT(liveRequests(), asked);
    answerAll("22.8");
    EXPECT_TRUE(markerShown());
    EXPECT_EQ(tracking->pointAnnotation()->coordinate(), (Coordinate{22.8, 113.9}));
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    const auto resumed = liveRequests();
    loop->advance(TrackingVC::kRefreshInterval);
    // Afterwards the refresh runs one read per interval again.
    EXPECT_EQ(liveRequests(), resumed + 1);
}

TEST_P(TrackingVCRouteModeHeldTest, TheMapShowsThePhoneWhereTheRouteStarts) {
    openInRouteMode();
    const auto& map = *tracking->mapView();
    ASSERT_TRUE(map.showsUserLocation());
    EXPECT_EQ(map.userLocation().location, kPhone);
    EXPECT_EQ(planner->searches()[0].from, kPhone);
    const auto lines = platform::map::MapText::lines(map);
    // The map's text form lists the phone's location to six decimals.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  me: 22.540000,113.950000"), lines.end());

    // The phone moves and turns: the map and the next route's start move with it.
    phone->setPosition(Coordinate{22.55, 113.96});
    phone->setHeading(90);
    loop->runUntilIdle();
    EXPECT_EQ(map.userLocation().location, (Coordinate{22.55, 113.96}));
    EXPECT_EQ(map.userLocation().heading, 90);
    // Route mode's own coordinate follows the user location, and the next search starts from it.
    EXPECT_EQ(tracking->routeMode().coordinate2d(), map.userLocation().location);
    press();
    press();
    ASSERT_EQ(planner->searches().size(), 2u);
    EXPECT_EQ(planner->searches()[1].from, map.userLocation().location);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TrackingVCRouteModeHeldTest,
                         ::testing::Values(LayoutCase{"single_button", "GT06", "0", {}},
                                           LayoutCase{"menu", "ZI06R", "2", {"GPS定位开启"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs only in the menu layout, since it needs the function menu to exist.
class TrackingVCRouteModeMenuTest : public TrackingVCRouteModeHeldTest {};

TEST_P(TrackingVCRouteModeMenuTest, TheMenuClosesInRouteModeWithoutABubbleOrARefresh) {
    openInRouteMode();
    const auto asked = liveRequests();
    const auto& menu = tracking->menu();
    ASSERT_TRUE(menu);

    tracking->moreBtnClick();
    // Open, then closed by a second tap.
    tracking->moreBtnClick();
    expectRouteAlone("closed by a tap");
    tracking->moreBtnClick();
    // Open, then closed by its own timer after kAutoClose.
    loop->advance(FunctionMenu::kAutoClose);
    ASSERT_FALSE(menu->isOpen());
    expectRouteAlone("closed by itself");

    // Open, then a screen over it: the menu closes behind it.
    tracking->moreBtnClick();
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop->advance(std::chrono::seconds(30));
    ASSERT_FALSE(menu->isOpen());
    nav->popViewControllerAnimated(false);
    loop->advance(std::chrono::seconds(30));
    expectRouteAlone("closed behind a pushed screen");
    // None of these closes asked for a live read.
    EXPECT_EQ(liveRequests(), asked);

    // Out of route mode the close brings the bubble back and the refresh goes on.
    press();
    answerAll("22.5");
    tracking->moreBtnClick();
    // Outside route mode, opening the menu takes the bubble off and closing it puts the bubble
    // back.
    EXPECT_FALSE(mapHas(tracking->calloutMapAnnotation()));
    tracking->moreBtnClick();
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    const auto resumed = liveRequests();
    loop->advance(TrackingVC::kRefreshInterval);
    // The refresh goes on after the menu closes.
    EXPECT_GT(liveRequests(), resumed);
}

INSTANTIATE_TEST_SUITE_P(Menu, TrackingVCRouteModeMenuTest,
                         ::testing::Values(LayoutCase{"menu", "ZI06R", "2", {"GPS定位开启"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracker::testing_tracking
