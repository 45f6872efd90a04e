/*
 * Checks how live GPS answers become the device's pin and its callout bubble on the tracking
 * screen. It covers the pin's look, the bubble's labels, offset and reuse, renames from the shared
 * device records, and the dormancy and first-position hints stored in preferences. It also covers
 * marker selection and overlapping live reads. SetUp opens the screen and drains the loop so each
 * test starts fully loaded, and the helpers reach the bubble through the map's view for the
 * callout annotation.
 */
#include <gtest/gtest.h>

#include "TrackingVCFixture.h"
#include "platform/map/PinAnnotationView.h"
#include "shared/SharedRecords.h"
#include "tracking/CallOutAnnotationView.h"

namespace tracker::testing_tracking {
namespace {

class TrackingVCMarkerTest : public TrackingVCFixture {
protected:
    void SetUp() override {
        open();
        loop->runUntilIdle();
    }
    // The cast gives null when the callout's view is not a CallOutAnnotationView, and the tests
    // read that as no bubble.
    std::shared_ptr<CallOutAnnotationView> bubble() const {
        return std::dynamic_pointer_cast<CallOutAnnotationView>(viewOf(tracking->calloutMapAnnotation()));
    }
    // Dereferences the bubble unchecked, so it is only called once a bubble is known to be shown.
    std::string statusText() const { return bubble()->busInfoView()->statusLabel()->text(); }
};

TEST_F(TrackingVCMarkerTest, TheMarkerAndTheBubbleShowTheNewRecord) {
    answerLive(gps("1", liveItem("22.6", "114.0", "<ctrl>1</ctrl><stat>1</stat>")));
    auto pin = std::dynamic_pointer_cast<platform::map::PinAnnotationView>(viewOf(tracking->pointAnnotation()));
    ASSERT_TRUE(pin);
    // The pin on the map is the same object the screen keeps, and its own callout is off; the
    // bubble is a separate annotation.
    EXPECT_EQ(pin, tracking->anntationview());
    EXPECT_EQ(pin->reuseIdentifier(), "customAnnotation");
    EXPECT_EQ(pin->imageName(), "101_run_ZD.png");
    EXPECT_EQ(pin->centerOffset(), (platform::ui::Point{0, 8}));
    EXPECT_FALSE(pin->canShowCallout());

    ASSERT_TRUE(bubble());
    EXPECT_EQ(bubble()->reuseIdentifier(), "calloutview");
    const auto& cell = *bubble()->busInfoView();
    EXPECT_EQ(cell.nameLabel()->text(), "粤B1");
    EXPECT_EQ(cell.timeLabel()->text(), "时间:2015/06/01 08:00:00");
    EXPECT_EQ(cell.addressButton()->currentTitle(), "地址:深圳");
    EXPECT_EQ(cell.statusLabel()->text(), "状态:行驶(正东) 40km/h,电门:开");
    EXPECT_EQ(bubble()->centerOffset(), (platform::ui::Point{0, -90}));

    // The next answer takes the bubble from the pool and writes it again.
    const auto first = bubble();
    answerLive(gps("1", liveItem("22.6", "114.0", "<carstate>静止</carstate><spe>0</spe><dir>0</dir>")));
    // The same pointer means the view was taken from the pool and rewritten. The offset moving
    // from -90 to -110 shows that it is set on each write, not only when the view is made.
    EXPECT_EQ(bubble(), first);
    EXPECT_EQ(statusText(), "状态:静止");
    EXPECT_EQ(bubble()->centerOffset(), (platform::ui::Point{0, -110}));
}

// The bubble names the device as every screen does: a rename on its way shows, and its refusal
// puts the former name back.
TEST_F(TrackingVCMarkerTest, TheBubbleFollowsTheDevicesName) {
    answerLive(gps("1", liveItem("22.6", "114.0")));
    // Returns a sentinel text instead of dereferencing a missing bubble, so a lost bubble fails
    // the comparison rather than crashing.
    const auto name = [this] { return bubble() ? bubble()->busInfoView()->nameLabel()->text() : "no bubble"; };
    EXPECT_EQ(name(), "粤B1");
    auto& info = SharedRecords::device(kCarSn)->info();
    DeviceFields renamed = info.value();
    renamed.over({{Car::tName, "粤B2"}});
    info.change(renamed);
    // The ticket for the change just made is what putBack takes to undo it.
    const RecordTicket sent = recordTicket();
    EXPECT_EQ(name(), "粤B2");
    info.putBack(sent);
    EXPECT_EQ(name(), "粤B1");
}

TEST_F(TrackingVCMarkerTest, ADormantDeviceIsNoted) {
    answerLive(gps("1", liveItem("22.6", "114.0", "<carstate>离线休眠</carstate>")));
    EXPECT_EQ(statusText(), "状态:离线休眠");
    // A dormant status is also written to preferences.
    EXPECT_EQ(prefs->get("Dormancy"), "YES");
}

TEST_F(TrackingVCMarkerTest, TheFirstFixHintShowsOnceUntilAcknowledged) {
    // Built once so the same no-position answer can be given three times.
    const auto noFix = gps("1", liveItem("22.6", "114.0", "<jzstate>1</jzstate>"));
    answerLive(gps("1", liveItem("22.6", "114.0", "<carstate>静止</carstate><spe>0</spe>")));
    EXPECT_EQ(statusText(), "状态:静止");

    answerLive(noFix);
    ASSERT_EQ(alertCount(), 1u);
    auto hint = platform::ui::AlertView::visibleAlerts().back();
    EXPECT_EQ(hint->tag(), TrackingVC::kFirstFixAlertTag);
    EXPECT_EQ(hint->title(), "温馨提示");
    // The no-position answer raises one hint with the first-position tag and changes the status
    // line.
    EXPECT_EQ(statusText(), "状态:基站");

    answerLive(noFix);
    EXPECT_EQ(alertCount(), 1u) << "a rebuild raises no second hint";

    // Acknowledging stores CueMark, after which the same answer raises no hint. The stationary
    // answer in between makes the final check prove that a reused bubble is rewritten.
    ASSERT_TRUE(hint->pressButton("确定"));
    EXPECT_EQ(prefs->get("CueMark"), "CueMark");
    answerLive(gps("1", liveItem("22.6", "114.0", "<carstate>静止</carstate><spe>0</spe>")));
    answerLive(noFix);
    EXPECT_EQ(alertCount(), 0u);
    EXPECT_EQ(statusText(), "状态:基站") << "a reused bubble shows no stale status";
}

TEST_F(TrackingVCMarkerTest, SelectingTheMarkerBringsTheHiddenBubbleBack) {
    answerLive(gps("1", liveItem("22.6", "114.0")));
    const auto shown = tracking->calloutMapAnnotation();
    tracking->mapView()->selectAnnotation(tracking->pointAnnotation());
    EXPECT_EQ(tracking->calloutMapAnnotation(), shown) << "a bubble at the marker stays as it is";

    tracking->setIsFlag(true);
    answerLive(gps("1", liveItem("22.7", "114.1")));
    ASSERT_FALSE(tracking->calloutMapAnnotation());
    // Moved away first, so the check below proves that selecting the marker recentres the map on
    // the device.
    tracking->mapView()->setCenterCoordinate({0, 0});
    tracking->mapView()->selectAnnotation(tracking->pointAnnotation());
    ASSERT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    EXPECT_EQ(tracking->calloutMapAnnotation()->coordinate(), (platform::Coordinate{22.7, 114.1}));
    EXPECT_EQ(tracking->mapView()->centerCoordinate(), (platform::Coordinate{22.7, 114.1}));
    EXPECT_TRUE(tracking->isFlag());

    // Deselecting the marker takes the bubble off and lets the next answers open it.
    tracking->mapView()->deselectAnnotation(tracking->pointAnnotation());
    EXPECT_FALSE(tracking->calloutMapAnnotation());
    EXPECT_FALSE(tracking->isFlag());
    answerLive(gps("1", liveItem("22.7", "114.1")));
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));

    // Deselecting the bubble itself changes nothing.
    const auto anchor = tracking->calloutMapAnnotation();
    tracking->mapView()->selectAnnotation(anchor);
    tracking->mapView()->deselectAnnotation(anchor);
    EXPECT_EQ(tracking->calloutMapAnnotation(), anchor);
}

// Two live reads out at once, answering in either order: the marker and the bubble end at the
// newer read's fix and time, and an older answer arriving after the newer one moves nothing.
TEST_F(TrackingVCMarkerTest, OnlyTheNewestLiveAnswerMovesTheMarker) {
    struct Fix {
        const char* lat;
        const char* lon;
        const char* time;
    };
    const auto answerOf = [](const Fix& fix) {
        return gps("1", liveItem(fix.lat, fix.lon, std::string("<gpstime>") + fix.time + "</gpstime>"));
    };
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst ? "the newer answers first" : "the older answers first");
        // Each round uses its own later positions and times, so the second round cannot pass on
        // what the first left behind.
        const Fix older = newerFirst ? Fix{"22.6", "114.0", "2015/06/01 08:00:00"} : Fix{"22.8", "114.2", "2015/06/01 08:00:20"};
        const Fix newer = newerFirst ? Fix{"22.7", "114.1", "2015/06/01 08:00:10"} : Fix{"22.9", "114.3", "2015/06/01 08:00:30"};
        // Two live reads are now outstanding at once.
        tracking->getInfoDataServer();
        tracking->getInfoDataServer();
        for (const bool newest : {newerFirst, !newerFirst}) {
            // answerNewest answers the most recent selTerGZ request and answerPending an earlier
            // pending one, in the order the round chooses.
            ASSERT_TRUE(newest ? http->answerNewest("selTerGZ", answerOf(newer))
                               : http->answerPending("selTerGZ", answerOf(older)));
            loop->runUntilIdle();
        }
        // The expected position is parsed from the newer answer's own strings.
        const platform::Coordinate at{std::stod(newer.lat), std::stod(newer.lon)};
        EXPECT_EQ(tracking->pointAnnotation()->coordinate(), at);
        EXPECT_EQ(tracking->mapView()->centerCoordinate(), at);
        ASSERT_TRUE(bubble());
        EXPECT_EQ(bubble()->busInfoView()->timeLabel()->text(), std::string("时间:") + newer.time);
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
