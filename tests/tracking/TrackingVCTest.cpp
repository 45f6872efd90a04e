/*
 * Exercises TrackingVC through TrackingVCFixture, whose open() shows the screen over a scripted
 * HTTP layer and a manual event loop. Each test inspects the requests sent, answers them, advances
 * the loop's clock, and then checks the map annotations, the banner, the car record or the
 * navigation stack. The tests cover the live and road-state requests, which live answers get
 * applied, the refresh timer across showing, covering and destruction, and drawing deferred while
 * covered. They also cover the function-menu rule and the back button.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TrackingVCFixture.h"
#include "accounts/HomeVC.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "tracking/CallOutAnnotationView.h"

namespace tracker::testing_tracking {
namespace {

using std::chrono::seconds;

TEST_F(TrackingVCFixture, BothRequestsGoOutAsTheServiceExpects) {
    open();
    const auto live = http->requestsTo("selTerGZ");
    ASSERT_EQ(live.size(), 1u) << "the load's request";
    // The live query carries the jm built from the car's serial, followed by that same serial.
    EXPECT_EQ(live[0].query, "jm=" + GpsApiClient::jmWithFields({kCarSn}) + "&sn=" + kCarSn);

    const auto road = http->requestsTo(kSoapHost);
    ASSERT_EQ(road.size(), 1u);
    EXPECT_EQ(road[0].method, "POST");
    // The road-state request is a SOAP POST built from kGivenSn, the serial handed to the screen,
    // not from the car's kCarSn.
    EXPECT_NE(road[0].body.find(std::string("<AppIsroad_all xmlns=\"http://tempuri.org/\"><sn>") + kGivenSn +
                                "</sn><jm>" + GpsApiClient::jmWithFields({kGivenSn}) + "</jm></AppIsroad_all>"),
              std::string::npos)
        << road[0].body;

    // An answer about another serial does not change what is asked for.
    answerLive(gps("1", "<item><sn>OTHER</sn><lat>22.6</lat><lon>114.0</lon></item>"));
    // The next refresh sends the same query as the first, so the serial named in the answer was
    // not taken over.
    loop->advance(seconds(10));
    ASSERT_GE(liveRequests(), 2u);
    EXPECT_EQ(http->requestsTo("selTerGZ").back().query, live[0].query);
}

TEST_F(TrackingVCFixture, TheRoadStateAnswerChangesNothingAndOnlyItsFailureIsTold) {
    open();
    // The first road-state answer raises no banner; only the second request, forced with
    // getAppIsroad and failed with a 500, shows the network-failure banner.
    ASSERT_TRUE(http->answerPending(kSoapHost, {200, "text/xml", "<soap:Envelope/>"}));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), std::nullopt);

    tracking->getAppIsroad();
    ASSERT_TRUE(http->answerPending(kSoapHost, {500, "text/xml", "<fault/>"}));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
}

// The rows use positional aggregate initialisation, so field order matters: {"result0", gps("0"),
// false, true} means not hidden and kept.
struct LiveCase {
    const char* name;
    support::Answer answer;
    bool hidden = false;  // the user has hidden the callout
    // What the screen shows afterwards; "A" is the state before the answer.
    bool kept = false;
    bool marker = false;
    bool callout = false;
    platform::Coordinate at{};
    const char* tName = nullptr;
    const char* banner = nullptr;
};

class TrackingVCLiveAnswerTest : public TrackingVCFixture, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(TrackingVCLiveAnswerTest, AppliesOnlyAFullAnswer) {
    const auto& c = GetParam();
    open();
    // This fills in a baseline marker and callout, so the rows can be checked for keeping or
    // replacing them.
    answerLive(gps("1", liveItem("22.5", "113.9")));  // the state before: marker and callout there
    const auto before = tracking->car();
    const auto calloutBefore = tracking->calloutMapAnnotation();
    ASSERT_TRUE(markerShown());
    // Set after the baseline, so only the answer under test sees the hidden flag.
    tracking->setIsFlag(c.hidden);

    answerLive(c.answer);

    EXPECT_EQ(bannerText(), c.banner ? std::optional<std::string>(c.banner) : std::nullopt);
    // In a kept row the record pointer, the callout object and both annotations must be exactly
    // the ones from before.
    if (c.kept) {
        EXPECT_EQ(tracking->car(), before);
        EXPECT_EQ(tracking->calloutMapAnnotation(), calloutBefore);
        EXPECT_TRUE(markerShown());
        EXPECT_TRUE(mapHas(calloutBefore));
        return;
    }
    // An applied answer installs a different Car object rather than editing the old one, which is
    // why pointer inequality is checked.
    ASSERT_NE(tracking->car(), before);
    EXPECT_EQ(tracking->car()->get(Car::tName), c.tName);
    EXPECT_EQ(markerShown(), c.marker);
    EXPECT_EQ(mapHas(tracking->calloutMapAnnotation()), c.callout);
    EXPECT_FALSE(mapHas(calloutBefore)) << "the old callout is taken off";
    if (c.marker) {
        EXPECT_EQ(tracking->pointAnnotation()->coordinate(), c.at);
        EXPECT_EQ(tracking->mapView()->centerCoordinate(), c.at);
    }
    if (c.callout) {
        EXPECT_EQ(tracking->calloutMapAnnotation()->coordinate(), c.at);
    }
    // The count proves the old callout was removed and not stacked; for example,
    // hiddenCalloutStaysHidden expects 1 + 0 = 1 annotation.
    EXPECT_EQ(tracking->mapView()->annotations().size(), (c.marker ? 1u : 0u) + (c.callout ? 1u : 0u));
}

// In twoItemsLastWins this item follows the first, and its coordinates {22.7, 114.1} and name are
// what the screen must show.
const std::string kSecond = "<item><tname>第二</tname><lat>22.7</lat><lon>114.1</lon></item>";

// The first five rows leave the screen as it was, and only transportFailure shows a banner. In the
// noFix rows a latitude or longitude of "0" still replaces the record but draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, TrackingVCLiveAnswerTest,
    ::testing::Values(
        LiveCase{"result0", gps("0"), false, true},
        LiveCase{"result500", gps("500", liveItem("22.6", "114.0")), false, true},
        LiveCase{"notGps", {200, "text/xml", "<html><result>1</result></html>"}, false, true},
        LiveCase{"noItem", gps("1"), false, true},
        LiveCase{"transportFailure", support::Answer::failing(platform::net::FailureKind::ConnectFailed), false, true,
                 false, false, {}, nullptr, "加载失败，网络通讯异常"},
        LiveCase{"twoItemsLastWins", gps("1", liveItem("22.6", "114.0") + kSecond), false, false, true, true,
                 {22.7, 114.1}, "第二"},
        LiveCase{"hiddenCalloutStaysHidden", gps("1", liveItem("22.6", "114.0")), true, false, true, false,
                 {22.6, 114.0}, "粤B1"},
        LiveCase{"noFixShown", gps("1", liveItem("0", "114.0")), false, false, false, false, {}, "粤B1"},
        LiveCase{"noFixHidden", gps("1", liveItem("22.6", "0")), true, false, false, false, {}, "粤B1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected counts: 1 request at load, 2 once the screen appears, 3 after ten seconds, none more
// while covered for 30 seconds, and 4 as soon as it is uncovered.
TEST_F(TrackingVCFixture, RefreshesEveryTenSecondsWhileShownAndNeverAfterItHasGone) {
    open();
    EXPECT_EQ(liveRequests(), 1u) << "fired at load";
    loop->runUntilIdle();
    EXPECT_EQ(liveRequests(), 2u) << "and again as it appears";
    loop->advance(seconds(10));
    EXPECT_EQ(liveRequests(), 3u);

    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop->advance(seconds(30));
    EXPECT_EQ(liveRequests(), 3u) << "paused while hidden";
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_EQ(liveRequests(), 4u) << "resumed at once";

    // An answer that comes after the screen has left still reaches its record.
    nav->popViewControllerAnimated(false);
    answerLive(gps("1", liveItem("22.6", "114.0")));
    EXPECT_EQ(tracking->car()->get(Car::latitude), "22.6");

    std::weak_ptr<TrackingVC> gone = tracking;
    // The fixture's reference is dropped and every pending live request is answered, so no request
    // keeps the screen alive. After that, 60 seconds must pass without a new request.
    tracking.reset();
    while (http->answerPending("selTerGZ", gps("0"))) {
    }
    loop->runUntilIdle();
    ASSERT_TRUE(gone.expired());
    const auto sent = http->requests().size();
    loop->advance(seconds(60));
    EXPECT_EQ(http->requests().size(), sent);
}

TEST_F(TrackingVCFixture, AnAnswerThatComesWhileHiddenIsDrawnByTheScreenWhenItIsBack) {
    open();
    // The answerPending loop answers every live request sent at load and on appearing, so the
    // marker starts at {22.5, 113.9}.
    while (http->answerPending("selTerGZ", gps("1", liveItem("22.5", "113.9")))) {
    }
    loop->runUntilIdle();
    // A full interval sends one more request before the cover is pushed, leaving an answer still
    // pending.
    loop->advance(TrackingVC::kRefreshInterval);
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    // The request sent before the screen was covered answers behind the next one.
    ASSERT_TRUE(http->answerPending("selTerGZ", gps("1", liveItem("22.6", "114.0"))));
    loop->runUntilIdle();
    // While covered, the answer is held back and the marker stays at its old place.
    EXPECT_EQ(tracking->pointAnnotation()->coordinate(), (platform::Coordinate{22.5, 113.9})) << "not drawn hidden";

    nav->popViewControllerAnimated(false);
    // The held answer is drawn during the pop itself, with no loop turn in between.
    EXPECT_EQ(tracking->pointAnnotation()->coordinate(), (platform::Coordinate{22.6, 114.0}));
    ASSERT_TRUE(markerShown());
    ASSERT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    EXPECT_EQ(viewOf(tracking->pointAnnotation())->reuseIdentifier(), "customAnnotation") << "the device marker";
    EXPECT_TRUE(std::dynamic_pointer_cast<CallOutAnnotationView>(viewOf(tracking->calloutMapAnnotation())))
        << "the callout bubble";
}

// The menu depends on model and ctrl together; for example, GT06 has it with "32" or "1024" but
// not with "2", and RI02D has it with "2" but not with "1".
TEST(TrackingVCMenuTest, TheMenuComesWithTheModelAndItsCapabilities) {
    struct Case {
        const char* model;
        const char* ctrl;
        bool menu;
    };
    const Case cases[] = {
        {"GT02D电动车", "2", true}, {"ZI06R", "3", true},  {"RI02D", "2", true},     {"RI02D", "1", false},
        {"ZI06R", "0", false},     {"GT06", "32", true},  {"GT06", "1024", true},  {"GT06", "2", false},
        {"H1", "32", false},       {"ZA03D", "1056", false}, {"GT03D", "32", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackingVC::hasFunctionMenu(*carOf({{Car::model, c.model}, {Car::ctrl, c.ctrl}})), c.menu)
            << c.model << " " << c.ctrl;
    }
}

TEST_F(TrackingVCFixture, TheMenuButtonOrTheRouteButtonSitsAtTheTopRight) {
    // ZI06R with ctrl "2" has the menu, so the menu image sits at {270, 10, 40, 40} and the route
    // image is absent.
    open(carOf({{Car::sn, kCarSn}, {Car::model, "ZI06R"}, {Car::ctrl, "2"}}));
    platform::ui::UiDriver driver(window);
    ASSERT_TRUE(driver.findByImage("功能.png"));
    EXPECT_EQ(driver.findByImage("功能.png")->frame(), (platform::ui::Rect{270, 10, 40, 40}));
    EXPECT_FALSE(driver.findByImage("location2.png"));
}

class TrackingVCBackTest : public TrackingVCFixture {
protected:
    // The back control is a Button used as the left bar item's custom view, so it is fired
    // directly rather than through the bar item.
    void pressBack() {
        auto button = std::dynamic_pointer_cast<platform::ui::Button>(tracking->navigationItem().leftBarButtonItem()->customView());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentTitle(), "设备列表");
        button->sendActions(platform::ui::ControlEvent::TouchUpInside);
    }
};

// When a HomeVC lies below, back pops to it and the stack ends with the list, two controllers
// deep.
TEST_F(TrackingVCBackTest, PopsToTheListBelow) {
    auto list = std::make_shared<HomeVC>();
    nav->pushViewController(list, false);
    open();
    pressBack();
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// With no list below, back pushes a new HomeVC carrying the home list, the user id and wxbd that
// were set before open, so the stack grows to three.
TEST_F(TrackingVCBackTest, PushesANewListWithWhatItWasHanded) {
    auto car = carOf({{Car::sn, kCarSn}});
    tracking->setHomeList({car});
    tracking->setUserID1("77");
    tracking->setWxbd("1");
    open(car);
    pressBack();
    auto list = std::dynamic_pointer_cast<HomeVC>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(list->wxbd(), "1");
    EXPECT_EQ(list->userid(), "77");
    EXPECT_EQ(list->homeList(), (std::vector<std::shared_ptr<Car>>{car}));
}

}  // namespace
}  // namespace tracker::testing_tracking
