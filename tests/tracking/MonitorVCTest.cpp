/*
 * Drives MonitorVC, the screen showing several devices on one map, through TrackingVCFixture's
 * scripted HTTP and manual loop. openWith pushes a new screen for a list of serials, which sends
 * one selTerGZ request per device, and answerAll answers them in order and lets the loop run. The
 * tests cover when markers are drawn, how the region is fitted, how each marker and its callout
 * look, how the callout follows selection and renames, the one-time hint alert, and the delegate's
 * lifetime.
 */
#include <gtest/gtest.h>

#include "TrackingVCFixture.h"
#include "platform/map/PinAnnotationView.h"
#include "tracking/CallOutMAnnotationView.h"
#include "tracking/MonitorVC.h"
#include "shared/SharedRecords.h"

namespace tracker::testing_tracking {
namespace {

constexpr const char* kSnA = "358000000000101";
constexpr const char* kSnB = "358000000000102";
constexpr const char* kSnC = "358000000000103";

// The tname is a fixed prefix plus the serial's last character, so kSnA gives "车1" and kSnB "车2";
// more is appended after these tags.
std::string itemOf(const std::string& sn, const std::string& lat, const std::string& lon, const std::string& more = {}) {
    return liveItem(lat, lon, "<sn>" + sn + "</sn><tname>车" + sn.substr(sn.size() - 1) + "</tname>" + more);
}

// One connection failure, shared by every case that needs a failed request.
const support::Answer kFailure = support::Answer::failing(platform::net::FailureKind::ConnectFailed);

class MonitorVCTest : public TrackingVCFixture {
protected:
    void openWith(std::vector<std::string> sns) {
        std::vector<std::shared_ptr<Car>> cars;
        // Each car carries only its serial; positions come later from the answers.
        for (const auto& sn : sns) cars.push_back(carOf({{Car::sn, sn}}));
        monitor = std::make_shared<MonitorVC>(cars);
        nav->pushViewController(monitor, false);
        loop->runUntilIdle();
    }
    // Answers the waiting requests in the order they were sent.
    void answerAll(const std::vector<support::Answer>& answers) {
        // ASSERT in a void helper only returns from the helper, so the test goes on after a
        // missing request; the loop runs once after all answers.
        for (const auto& answer : answers) ASSERT_TRUE(http->answerPending("selTerGZ", answer));
        loop->runUntilIdle();
    }
    // markers() pairs each drawn annotation with its record; at(i) throws for an index past the
    // end.
    std::shared_ptr<CustomPointAnnotation> marker(std::size_t i) const { return monitor->markers().at(i).first; }
    std::shared_ptr<platform::map::AnnotationView> viewOf(const std::shared_ptr<platform::map::Annotation>& a) const {
        return monitor->mapView()->viewForAnnotation(*a);
    }
    std::shared_ptr<CallOutMAnnotationView> bubble() const {
        const auto& anchor = monitor->calloutMapAnnotation();
        // Without an anchor there is no callout, so null comes back before the map is asked.
        return anchor ? std::dynamic_pointer_cast<CallOutMAnnotationView>(viewOf(anchor)) : nullptr;
    }
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> names;
        // Names in markers() order; at("name") throws if a marker's callout info lacks that entry.
        for (const auto& [shown, record] : monitor->markers()) names.push_back(shown->pointCalloutInfo().at("name"));
        return names;
    }

    std::shared_ptr<MonitorVC> monitor;
};

TEST_F(MonitorVCTest, LoadAsksForEveryDeviceAtOnce) {
    openWith({kSnA, kSnB});
    auto title = std::dynamic_pointer_cast<platform::ui::Label>(monitor->navigationItem().titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "多车监控");
    const auto sent = http->requestsTo("selTerGZ");
    ASSERT_EQ(sent.size(), 2U);
    // One request per serial, in list order, each with its own jm from GpsApiClient and its sn.
    EXPECT_EQ(sent[0].query, "jm=" + GpsApiClient::jmWithFields({kSnA}) + "&sn=" + kSnA);
    EXPECT_EQ(sent[1].query, "jm=" + GpsApiClient::jmWithFields({kSnB}) + "&sn=" + kSnB);
    // The map fills the screen width and the screen height less 64.
    EXPECT_EQ(monitor->mapView()->frame(), (platform::ui::Rect{0, 0, platform::ui::screen().size.width,
                                                               platform::ui::screen().size.height - 64}));
}

TEST_F(MonitorVCTest, TheMapDrawsWhatAnsweredOnceEveryRequestHasEnded) {
    struct Case {
        const char* what;
        std::vector<support::Answer> answers;
        std::vector<std::string> names;
        bool banner;
    };
    // A refusal ("0") and an empty answer draw nothing; with two items the last one is kept; a
    // latitude or longitude of 0 counts as no position.
    const Case cases[] = {
        {"all answered", {gps("1", itemOf(kSnA, "22.5", "113.9")), gps("1", itemOf(kSnB, "22.7", "114.3")),
                          gps("1", itemOf(kSnC, "22.6", "114.0"))}, {"车1", "车2", "车3"}, false},
        {"a refusal and an empty answer", {gps("0", itemOf(kSnA, "22.5", "113.9")), gps("1"),
                                           gps("1", itemOf(kSnC, "22.6", "114.0"))}, {"车3"}, false},
        {"two items: the last one", {gps("1", itemOf(kSnA, "22.5", "113.9") + itemOf(kSnB, "22.7", "114.3")),
                                     gps("0"), gps("0")}, {"车2"}, false},
        {"no fix: no marker", {gps("1", itemOf(kSnA, "0", "113.9")), gps("1", itemOf(kSnB, "22.7", "0")),
                               gps("1", itemOf(kSnC, "22.6", "114.0"))}, {"车3"}, false},
        // Last, so that no earlier banner is still showing.
        {"one failure", {gps("1", itemOf(kSnA, "22.5", "113.9")), kFailure, gps("1", itemOf(kSnC, "22.6", "114.0"))},
         {"车1", "车3"}, true},
    };
    for (const auto& c : cases) {
        openWith({kSnA, kSnB, kSnC});
        // Two of three answered: the map must stay empty, since drawing waits until every request
        // has ended.
        ASSERT_TRUE(http->answerPending("selTerGZ", c.answers[0]));
        ASSERT_TRUE(http->answerPending("selTerGZ", c.answers[1]));
        loop->runUntilIdle();
        EXPECT_TRUE(monitor->mapView()->annotations().empty()) << c.what << ": drawn before the last answer";
        answerAll({c.answers[2]});
        EXPECT_EQ(drawnNames(), c.names) << c.what;
        EXPECT_EQ(monitor->mapView()->annotations().size(), c.names.size()) << c.what;
        // The banner must show only in the case with a connection failure.
        EXPECT_EQ(bannerText() == std::optional<std::string>("网络通讯异常"), c.banner) << c.what;
        // num() reads 1 after the first drawing; the region test below shows it reaching 2 after
        // another centerMap call.
        EXPECT_EQ(monitor->num(), 1) << c.what;
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(MonitorVCTest, AnEmptyListSendsNothing) {
    openWith({});
    EXPECT_TRUE(http->requestsTo("selTerGZ").empty());
    EXPECT_TRUE(monitor->mapView()->annotations().empty());
}

TEST_F(MonitorVCTest, TheRegionIsFittedAroundTheMarkersWithFix) {
    openWith({kSnA, kSnB, kSnC});
    // C's 0, 0 is left out, so the centre is midway between A and B: (22.5 + 22.7) / 2 = 22.6 and
    // (113.9 + 114.3) / 2 = 114.1.
    answerAll({gps("1", itemOf(kSnA, "22.5", "113.9")), gps("1", itemOf(kSnB, "22.7", "114.3")),
               gps("1", itemOf(kSnC, "0", "0"))});
    const auto center = monitor->mapView()->centerCoordinate();
    EXPECT_NEAR(center.latitude, 22.6, 1e-9);
    EXPECT_NEAR(center.longitude, 114.1, 1e-9);

    // A later drawing keeps the region the map shows.
    monitor->mapView()->setCenterCoordinate({30, 120});
    // A second centerMap with the same data leaves the centre where it was set and raises num() to
    // 2.
    monitor->centerMap(monitor->dataArr());
    EXPECT_EQ(monitor->mapView()->centerCoordinate(), (platform::Coordinate{30, 120}));
    EXPECT_EQ(monitor->num(), 2);
}

TEST_F(MonitorVCTest, EachMarkerShowsItsOwnRecord) {
    openWith({kSnA, kSnB});
    // GT03A with stop time 200 gives "105_still.png" with offset 2, and carimg 106 heading 45
    // gives "101_run_DB.png" sitting higher at -4, as in MonitorMarker's table.
    answerAll({gps("1", itemOf(kSnA, "22.5", "113.9", "<model>GT03A</model><stoptime>200</stoptime>")),
               gps("1", itemOf(kSnB, "22.7", "114.3", "<carimg>106.png</carimg><dir>45</dir>"))});
    auto first = std::dynamic_pointer_cast<platform::map::PinAnnotationView>(viewOf(marker(0)));
    auto second = std::dynamic_pointer_cast<platform::map::PinAnnotationView>(viewOf(marker(1)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->reuseIdentifier(), "customAnnotation");
    EXPECT_EQ(first->imageName(), "105_still.png");
    EXPECT_EQ(first->centerOffset(), (platform::ui::Point{0, 2}));
    // Callouts come from the screen's own anchor annotation, not from the pin's built-in callout.
    EXPECT_FALSE(first->canShowCallout());
    EXPECT_EQ(second->imageName(), "101_run_DB.png");
    EXPECT_EQ(second->centerOffset(), (platform::ui::Point{0, -4}));
}

TEST_F(MonitorVCTest, SelectingMovesTheCalloutAndDeselectingRemovesIt) {
    openWith({kSnA, kSnB});
    answerAll({gps("1", itemOf(kSnA, "22.5", "113.9",
                               "<model>GT06</model><spe>130</spe><ctrl>1</ctrl><stat>0</stat>")),
               gps("1", itemOf(kSnB, "22.7", "114.3", "<carstate>离线</carstate><ctrl>0</ctrl>"))});
    auto& map = *monitor->mapView();

    // Selecting puts the anchor at the marker, copies its callout info into the anchor and centres
    // the map on the marker.
    map.selectAnnotation(marker(0));
    ASSERT_TRUE(bubble());
    const auto anchor = monitor->calloutMapAnnotation();
    EXPECT_EQ(anchor->coordinate(), marker(0)->coordinate());
    EXPECT_EQ(anchor->locationInfo(), marker(0)->pointCalloutInfo());
    EXPECT_EQ(bubble()->reuseIdentifier(), "calloutview");
    EXPECT_EQ(bubble()->shadowOpacity(), 0.4);
    EXPECT_EQ(bubble()->shadowOffset(), (platform::ui::Size{0, 0}));
    const auto& cell = *bubble()->monitorInfoView();
    EXPECT_EQ(cell.statusLabel()->text(), "状态:高速(正东) 130km/h,ACC:熄火");
    EXPECT_EQ(cell.nameLabel()->text(), "车1");
    EXPECT_EQ(cell.timeLabel()->text(), "时间：2015/06/01 08:00:00");
    EXPECT_EQ(cell.addressLabel()->text(), "深圳\n");
    EXPECT_EQ(map.centerCoordinate(), marker(0)->coordinate());

    // Selecting the same marker again keeps the anchor.
    monitor->didSelectAnnotationView(map, viewOf(marker(0)));
    EXPECT_EQ(monitor->calloutMapAnnotation(), anchor);

    // Another marker gets a new anchor with that device's status and name.
    map.selectAnnotation(marker(1));
    ASSERT_TRUE(bubble());
    EXPECT_NE(monitor->calloutMapAnnotation(), anchor);
    EXPECT_EQ(bubble()->monitorInfoView()->statusLabel()->text(), "状态:离线");
    EXPECT_EQ(bubble()->monitorInfoView()->nameLabel()->text(), "车2");

    // Deselecting removes the anchor, leaving only the two markers on the map.
    map.deselectAnnotation(marker(1));
    EXPECT_FALSE(monitor->calloutMapAnnotation());
    EXPECT_EQ(map.annotations().size(), 2U);
}

// The open callout names the device as every screen does: a rename on its way shows, and its
// refusal puts the former name back.
TEST_F(MonitorVCTest, TheCalloutFollowsTheDevicesName) {
    openWith({kSnA, kSnB});
    answerAll({gps("1", itemOf(kSnA, "22.5", "113.9")), gps("1", itemOf(kSnB, "22.7", "114.3"))});
    monitor->mapView()->selectAnnotation(marker(0));
    // Returns "no callout" rather than dereferencing null, so a missing callout fails the
    // expectation instead of crashing.
    const auto name = [this] { return bubble() ? bubble()->monitorInfoView()->nameLabel()->text() : "no callout"; };
    EXPECT_EQ(name(), "车1");
    // The callout reads the name through the shared record, so a change there shows without any
    // new answer.
    auto& info = SharedRecords::device(kSnA)->info();
    DeviceFields renamed = info.value();
    renamed.over({{Car::tName, "车1新"}});
    info.change(renamed);
    const RecordTicket sent = recordTicket();
    EXPECT_EQ(name(), "车1新");
    info.putBack(sent);
    EXPECT_EQ(name(), "车1");
}

TEST_F(MonitorVCTest, WithoutASatelliteFixTheHintShowsAtMostOnceAndStoresNothing) {
    for (bool acknowledged : {false, true}) {
        // Set only on the second pass, where no alert may appear; the first pass sees no CueMark.
        if (acknowledged) prefs->set("CueMark", "CueMark");
        openWith({kSnA, kSnB});
        answerAll({gps("1", itemOf(kSnA, "22.5", "113.9", "<jzstate>1</jzstate>")),
                   gps("1", itemOf(kSnB, "22.7", "114.3", "<jzstate>1</jzstate>"))});
        monitor->mapView()->selectAnnotation(marker(0));
        EXPECT_EQ(bubble()->monitorInfoView()->statusLabel()->text(), "状态:基站") << acknowledged;
        monitor->mapView()->selectAnnotation(marker(1));
        EXPECT_EQ(bubble()->monitorInfoView()->statusLabel()->text(), "状态:基站") << acknowledged;
        // Two selections of devices without a satellite position raise at most one alert.
        ASSERT_EQ(alertCount(), acknowledged ? 0U : 1U);
        if (!acknowledged) {
            auto alert = platform::ui::AlertView::visibleAlerts().front();
            EXPECT_EQ(alert->tag(), MonitorVC::kFirstFixAlertTag);
            ASSERT_TRUE(platform::ui::UiDriver().tapText("确定"));
            EXPECT_EQ(alertCount(), 0U);
            // Confirming the alert still leaves CueMark unset.
            EXPECT_FALSE(prefs->get("CueMark"));
        }
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(MonitorVCTest, TheMapHasTheScreenAsDelegateOnlyWhileShown) {
    openWith({kSnA});
    // While the screen is shown, the map's delegate is the screen itself; after the pop it is
    // cleared.
    EXPECT_EQ(monitor->mapView()->delegate().get(), monitor.get());
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_FALSE(monitor->mapView()->delegate());
}

}  // namespace
}  // namespace tracker::testing_tracking
