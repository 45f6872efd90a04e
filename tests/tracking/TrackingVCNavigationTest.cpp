/*
 * Checks that each way out of the tracking screen is asked of the installed screen navigation,
 * with the screen's device where one applies, rather than pushed by the screen itself. A
 * NavigationRecorder is installed for each test and a plain ScreenNavigation is put back after it,
 * so later tests navigate normally.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TrackingVCFixture.h"
#include "app/ScreenNavigation.h"
#include "navigation/NavigationRecorder.h"
#include "tracking/PlaybackChooser.h"

namespace tracker::testing_tracking {
namespace {

// The tracking screen with a recorder in place of the other folders' screens.
class TrackingVCNavigationTest : public TrackingVCFixture {
protected:
    TrackingVCNavigationTest() { installNavigation(recorder); }
    ~TrackingVCNavigationTest() override { installNavigation(std::make_shared<ScreenNavigation>()); }

    std::shared_ptr<NavigationRecorder> recorder = std::make_shared<NavigationRecorder>();
};

TEST_F(TrackingVCNavigationTest, EveryWayOutAsksForItsDestinationWithTheScreensDevice) {
    open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::carstate, "行驶"},
                {Car::model, "GT06"}}));
    // These two values come back as the text of the commands and list openings.
    tracking->setWxbd("1");
    tracking->setUserID1("u7");

    tracking->intentToMessage();
    tracking->intentToMove();
    tracking->intentToOrder();
    tracking->btnClick(PlaybackChooser::kFirstRowTag);
    tracking->leftClick();

    struct Expected {
        const char* destination;
        bool withCar;
        const char* text;
    };
    const std::vector<Expected> expected{{"device information", true, ""},
                                         {"transfer", true, ""},
                                         {"commands", true, "1"},
                                         {"replay", true, "今日回放"},
                                         {"list", false, "u7"}};
    const auto& openings = recorder->openings();
    // Openings are compared by position, so their order must follow the calls above.
    ASSERT_EQ(openings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].destination);
        EXPECT_EQ(openings[i].destination, expected[i].destination);
        // Only the list opening carries no car; the others carry the screen's own car pointer.
        EXPECT_EQ(openings[i].car, expected[i].withCar ? tracking->car() : nullptr);
        EXPECT_EQ(openings[i].text, expected[i].text);
    }
    EXPECT_EQ(nav->topViewController(), tracking) << "the screen pushes nothing of its own";
}

}  // namespace
}  // namespace tracker::testing_tracking
