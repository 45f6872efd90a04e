/*
 * Drives the tracking screen's map controls after the fixture opens it: the zoom handler and its
 * plus button, the segmented switch between standard and satellite maps, and the toggle that hides
 * and shows the callout, also after route mode is entered and left. Results are read back from the
 * screen's map view and from the one shared toast. The fixture clears that toast on construction
 * and destruction, so no message crosses between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackingVCFixture.h"
#include "platform/ui/Toast.h"

namespace tracker::testing_tracking {
namespace {

class TrackingVCMapControlsTest : public TrackingVCFixture {
protected:
    TrackingVCMapControlsTest() { platform::ui::Toast::clear(); }
    ~TrackingVCMapControlsTest() override { platform::ui::Toast::clear(); }
    // An empty string stands for no toast, so an expected empty message means none was shown.
    static std::string toast() {
        auto shown = platform::ui::Toast::current();
        return shown ? shown->text() : std::string();
    }
};

TEST_F(TrackingVCMapControlsTest, ZoomStopsAtThreeAndTwentyOneWithAMessage) {
    open();
    struct Case {
        double from;
        int tag;
        double to;
        const char* message;
    };
    // Each limit is tried on it and just short of it: 20.5 with plus ends at 21 and still shows
    // the maximum message, and 3.5 with minus ends at 3 with the minimum one. From 19, plus gives
    // 20 and minus gives 18 with no message, and tag 7, which is neither button, leaves 19.
    for (const Case& c : {Case{21, TrackingVC::kPlusTag, 21, "地图等级已最大"}, Case{20.5, TrackingVC::kPlusTag, 21, "地图等级已最大"},
                          Case{3, TrackingVC::kMinusTag, 3, "地图等级已最小"}, Case{3.5, TrackingVC::kMinusTag, 3, "地图等级已最小"},
                          Case{19, TrackingVC::kPlusTag, 20, ""}, Case{19, TrackingVC::kMinusTag, 18, ""}, Case{19, 7, 19, ""}}) {
        SCOPED_TRACE(std::to_string(c.from) + " tag " + std::to_string(c.tag));
        // Cleared for each case, or a message from an earlier case would satisfy a later
        // expectation.
        platform::ui::Toast::clear();
        tracking->mapView()->setZoomLevel(c.from);
        tracking->getMapLevel(c.tag);
        EXPECT_EQ(tracking->mapView()->zoomLevel(), c.to);
        EXPECT_EQ(toast(), c.message);
    }
    // The buttons send it on touch down.
    tracking->mapView()->setZoomLevel(10);
    platform::ui::UiDriver driver(window);
    auto plus = std::dynamic_pointer_cast<platform::ui::Button>(driver.findByImage("home_map_plus.png"));
    ASSERT_TRUE(plus);
    plus->sendActions(platform::ui::ControlEvent::TouchDown);
    // From 10, one touch down moves the map to 11 and the screen's own level to match.
    EXPECT_EQ(tracking->mapView()->zoomLevel(), 11);
    EXPECT_EQ(tracking->level(), 11.0F);
}

TEST_F(TrackingVCMapControlsTest, TheSwitchChoosesTheStandardOrTheSatelliteMap) {
    open();
    platform::ui::UiDriver driver(window);
    auto segments = driver.findAll<platform::ui::SegmentedControl>();
    ASSERT_EQ(segments.size(), 1u);
    auto segment = segments[0];
    segment->userSelectSegment(1);
    EXPECT_EQ(tracking->mapView()->mapType(), platform::map::MapType::Satellite);
    // Any other index changes nothing.
    segment->setSelectedSegmentIndex(2);
    segment->sendActions(platform::ui::ControlEvent::ValueChanged);
    EXPECT_EQ(tracking->mapView()->mapType(), platform::map::MapType::Satellite);
    segment->userSelectSegment(0);
    EXPECT_EQ(tracking->mapView()->mapType(), platform::map::MapType::Standard);
}

TEST_F(TrackingVCMapControlsTest, TheToggleHidesAndShowsTheCalloutAlsoAfterRouteMode) {
    open();
    loop->runUntilIdle();
    answerLive(gps("1", liveItem("22.5", "113.9")));
    ASSERT_TRUE(mapHas(tracking->calloutMapAnnotation()));

    // The first toggle hides the bubble, and a live answer that arrives while it is hidden does
    // not bring it back.
    tracking->closeWindowt();
    EXPECT_TRUE(tracking->isFlag());
    EXPECT_FALSE(tracking->calloutMapAnnotation());
    answerLive(gps("1", liveItem("22.6", "114.0")));
    EXPECT_FALSE(tracking->calloutMapAnnotation());

    tracking->closeWindowt();
    EXPECT_FALSE(tracking->isFlag());
    ASSERT_TRUE(mapHas(tracking->calloutMapAnnotation()));
    // The bubble comes back at the answer received while it was hidden, not at the first one.
    EXPECT_EQ(tracking->calloutMapAnnotation()->coordinate(), (platform::Coordinate{22.6, 114.0}));

    // Route mode on and off leaves the toggle working both ways.
    tracking->getMyLocation();
    tracking->getMyLocation();
    // After the two presses above enter and leave route mode, isFlag1 reads true.
    ASSERT_TRUE(tracking->routeMode().isFlag1());
    tracking->closeWindowt();
    EXPECT_TRUE(tracking->isFlag());
    tracking->closeWindowt();
    EXPECT_FALSE(tracking->isFlag());
    EXPECT_TRUE(mapHas(tracking->calloutMapAnnotation()));
}

}  // namespace
}  // namespace tracker::testing_tracking
