/*
 * Feeds each position in kHostile to three screens: the tracking screen, the tab inside the
 * container and the multi-device monitor. It checks that none of them draws a marker at that
 * position or moves the map there. Each test runs the whole table in one loop and tears the screen
 * down at the end of every pass, so a case never sees requests or state left by the one before.
 * onTheGlobe is the shared yardstick for any centre the map reports, and named(h) tags every
 * failed expectation with its case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OtherTrackVCFixture.h"
#include "TrackingVCFixture.h"
#include "tracking/MonitorVC.h"

namespace tracker::testing_tracking {
namespace {

// Positions a rewriting proxy may put in an answer; none of them is a fix.
struct Hostile {
    // Kept as raw text because the screens receive positions as strings. Some entries do not parse
    // as numbers at all; others parse to values that are infinite, not a number, or past ±90 /
    // ±180.
    const char* lat;
    const char* lon;
};
const Hostile kHostile[] = {
    {"22.6", "1e17"}, {"1e17", "114.0"}, {"nan", "114.0"}, {"22.6", "inf"},  {"-91", "114.0"}, {"22.6", "181"},
    {"22.6", "-181"}, {"", "114.0"},     {"22.6", "abc"},  {"22.6", "1e999"}, {"-1e308", "114.0"},
};

std::string named(const Hostile& h) { return std::string("lat=") + h.lat + " lon=" + h.lon; }

// NaN and infinity fail isfinite before abs is reached; -91 fails because its absolute value 91 is
// over 90; 180 itself passes.
bool onTheGlobe(platform::Coordinate at) {
    return std::isfinite(at.latitude) && std::isfinite(at.longitude) && std::abs(at.latitude) <= 90 &&
           std::abs(at.longitude) <= 180;
}

using TrackingScreenHostileTest = TrackingVCFixture;

TEST_F(TrackingScreenHostileTest, APositionOffTheGlobeIsNoFix) {
    for (const auto& h : kHostile) {
        // A new TrackingVC on every pass, so no marker or centre from an earlier case carries
        // over.
        tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
        // The hostile position first arrives in the car record the screen opens with; the centre
        // checked next must still lie on the globe.
        open(carOf({{Car::sn, kCarSn}, {Car::latitude, h.lat}, {Car::longitude, h.lon}}));
        loop->runUntilIdle();
        EXPECT_TRUE(onTheGlobe(tracking->mapView()->centerCoordinate())) << named(h);

        // A valid answer first, so a marker exists and the centre is known before the hostile
        // answer can take it down or move it.
        answerLive(gps("1", liveItem("22.5", "113.9")));
        ASSERT_TRUE(markerShown()) << named(h);
        // The marker must go, no callout may exist, and the centre must stay at the last valid
        // position 22.5, 113.9.
        answerLive(gps("1", liveItem(h.lat, h.lon)));
        EXPECT_FALSE(markerShown()) << named(h);
        EXPECT_FALSE(tracking->calloutMapAnnotation()) << named(h);
        EXPECT_EQ(tracking->mapView()->centerCoordinate(), (platform::Coordinate{22.5, 113.9})) << named(h);
        // Neither a tap on the map nor a second one brings a callout without a place.
        tracking->closeWindowt();
        tracking->closeWindowt();
        EXPECT_FALSE(tracking->calloutMapAnnotation()) << named(h);

        nav->popViewControllerAnimated(false);
        // Fails every request still waiting until none is left, so nothing queued in this pass is
        // answered in the next one.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
    }
}

using TrackingTabHostileTest = OtherTrackVCFixture;

// The tab keeps the raw text in the car record (checked below), yet its marker and centre stay at
// the previous answer's 22.55, 113.96.
TEST_F(TrackingTabHostileTest, APositionOffTheGlobeLeavesTheMarkerAndTheMapWhereTheyWere) {
    for (const auto& h : kHostile) {
        auto car = device();
        car->set(Car::latitude, h.lat);
        car->set(Car::longitude, h.lon);
        open(car);
        EXPECT_TRUE(onTheGlobe(tab->mapView()->centerCoordinate())) << named(h);

        answerAll(gps("1", tabItem()));
        ASSERT_TRUE(markerShown()) << named(h);
        // One refresh interval makes the tab send its next live request, which then receives the
        // hostile answer.
        loop->advance(OtherTrackVC::kRefreshInterval);
        // tabItem puts these tags before its defaults, so the hostile lat and lon win over 22.55
        // and 113.96.
        answerAll(gps("1", tabItem(std::string("<lat>") + h.lat + "</lat><lon>" + h.lon + "</lon>")));
        EXPECT_EQ(tab->car()->get(Car::latitude), h.lat) << named(h);
        EXPECT_TRUE(markerShown()) << named(h);
        EXPECT_EQ(tab->pointAnnotation()->coordinate(), (platform::Coordinate{22.55, 113.96})) << named(h);
        EXPECT_EQ(tab->mapView()->centerCoordinate(), (platform::Coordinate{22.55, 113.96})) << named(h);

        nav->popViewControllerAnimated(false);
        answerAll(support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    }
}

using MonitorMapHostileTest = TrackingVCFixture;

// Two devices: A gets the hostile position and B a valid one, so exactly one marker, B's, may be
// drawn.
TEST_F(MonitorMapHostileTest, ADeviceOffTheGlobeHasNoMarkerAndStaysOutOfTheRegion) {
    constexpr const char* kSnA = "358000000000101";
    constexpr const char* kSnB = "358000000000102";
    for (const auto& h : kHostile) {
        auto monitor = std::make_shared<MonitorVC>(
            std::vector<std::shared_ptr<Car>>{carOf({{Car::sn, kSnA}}), carOf({{Car::sn, kSnB}})});
        nav->pushViewController(monitor, false);
        loop->runUntilIdle();
        // Requests are answered in the order sent, so this answer goes to kSnA's request.
        ASSERT_TRUE(http->answerPending("selTerGZ", gps("1", liveItem(h.lat, h.lon, "<sn>358000000000101</sn>"))));
        ASSERT_TRUE(http->answerPending("selTerGZ", gps("1", liveItem("22.7", "114.3", "<sn>358000000000102</sn>"))));
        loop->runUntilIdle();
        ASSERT_EQ(monitor->markers().size(), 1u) << named(h);
        EXPECT_EQ(monitor->markers()[0].second->get(Car::sn), kSnB) << named(h);
        // With only B counted in the region, the centre is B's own position.
        EXPECT_EQ(monitor->mapView()->centerCoordinate(), (platform::Coordinate{22.7, 114.3})) << named(h);

        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
