/*
 * Table tests for MonitorMarker's static helpers. look picks a marker image and a centre offset
 * from a car record, and judgeGT03D picks a status icon from a battery text, a stop time and
 * record fields. battery reads the charge text. Each case builds a Car with carOf from only the
 * fields under test and streams its what label on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "CarOf.h"
#include "tracking/MonitorMarker.h"

namespace tracker::testing_tracking {
namespace {

struct MarkerCase {
    const char* what;
    std::string model, carImg, carstate, lbs, stoptime, dir;
    // std::nullopt means look gives no image at all; the table expects it only for the negative
    // stop time case.
    std::optional<std::string> image;
    // Vertical part of centerOffset; the horizontal part is 0 in every case, and only 2 and -4
    // occur.
    double offsetY;
};

TEST(MonitorMarkerTest, ImageAndOffsetByModelStateAndHeading) {
    const MarkerCase cases[] = {
        {"105 by model, running", "GT03A", "101.png", "静止", "0", "120", "0", "105_run.png", 2},
        {"105 by picture, still", "GT06", "105.png", "静止", "0", "121", "0", "105_still.png", 2},
        {"105 offline", "ZA03D", "", "离线", "1", "5", "0", "105_leaved.png", 2},
        {"105 base station", "GT03A", "", "静止", "1", "5", "0", "基站.png", 2},
        {"negative stop: standard pin", "GT03A", "", "静止", "0", "-1", "0", std::nullopt, 2},
        {"103 by model, heading 23", "ET100", "101.png", "行驶", "0", "0", "23", "103_run_DB.png", 2},
        {"103 by picture, negative heading", "GT06", "104.png", "静止", "0", "500", "-5", "103_still_ZB.png", 2},
        {"offline asleep shows still", "GT05C", "", "离线休眠", "0", "0", "337", "103_still_XB.png", 2},
        {"offline", "RI02D电动车", "", "离线", "0", "0", "338", "103_leaved_ZB.png", 2},
        {"101 for other pictures", "GT06", "102.png", "行驶", "0", "0", "90", "101_run_ZD.png", 2},
        {"106 sits higher", "GT06", "106.png", "行驶", "0", "0", "248", "101_run_ZX.png", -4},
        {"no sleep icon for this model", "ZE03Dudiz", "103.png", "行驶", "0", "0", "180", "103_run_ZN.png", 2},
        {"icon model with 101 sits higher", "H1", "101.png", "静止", "0", "5", "0", "10s1.png", -4},
        {"101 elsewhere stays low", "GT06", "101.png", "静止", "0", "5", "0", "101_run_ZB.png", 2},
    };
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::carImg, c.carImg}, {Car::carstate, c.carstate},
                          {Car::LBS, c.lbs}, {Car::stoptime, c.stoptime}, {Car::dir, c.dir}});
        // Image and offset come back together, so one call per case checks both.
        const auto look = MonitorMarker::look(*car);
        EXPECT_EQ(look.image, c.image) << c.what;
        EXPECT_EQ(look.centerOffset, (platform::ui::Point{0, c.offsetY})) << c.what;
    }
}

struct IconCase {
    const char* what;
    std::string battery;
    // Passed to judgeGT03D as a number apart from the record; -1, 5, 120 and 121 are the values
    // tried.
    long long stop;
    std::string model, state, feedback, xm, oldXm, carstate, lbs;
    std::string image;
};

TEST(MonitorMarkerTest, StatusIconByBatteryIntervalAndState) {
    const IconCase cases[] = {
        {"battery 10", "10", 5, "H1", "3", "1", "6", "6", "", "0", "dd3.png"},
        {"state 3, reported interval", "50", 5, "VE03V+", "3", "1", "6", "1", "", "0", "6h.png"},
        {"reported interval by its head", "50", 5, "VE03V+", "3", "1", "15", "1", "", "0", "15h.png"},
        {"H1 at state 2, stored interval", "50", 5, "H1", "2", "2", "", "12", "", "0", "12h.png"},
        {"state 2 of another model", "50", 5, "DU03RE", "2", "2", "", "12", "", "0", "10s1.png"},
        {"unknown interval falls through", "50", 5, "DU03RE", "3", "1", "5", "5", "离线", "0", "lx"},
        {"feedback 0", "50", 5, "DU03RE", "1", "0", "", "24", "", "0", "24h.png"},
        {"offline asleep", "50", 5, "DU03RE", "1", "", "", "", "离线休眠", "0", "10s2.png"},
        {"running on a base station", "50", 120, "DU03RE", "1", "", "", "", "", "1", "基站.png"},
        {"negative stop", "50", -1, "DU03RE", "1", "", "", "", "", "1", "10s2.png"},
        {"still", "50", 121, "DU03RE", "1", "", "", "", "", "0", "10s2.png"},
    };
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::state, c.state}, {Car::feedback, c.feedback},
                          {Car::XMtime, c.xm}, {Car::oldXMtime, c.oldXm}, {Car::carstate, c.carstate},
                          {Car::LBS, c.lbs}});
        // Battery and stop are arguments and the rest is read from the record; for example
        // "unknown interval falls through" expects "lx", while the same model with feedback 0
        // gives "24h.png".
        EXPECT_EQ(MonitorMarker::judgeGT03D(c.battery, c.stop, *car), c.image) << c.what;
    }
}

TEST(MonitorMarkerTest, BatteryIsTheTextBeforeThePercentSign) {
    // The text before the percent sign comes back; an empty dl and a record without dl both give
    // "100".
    EXPECT_EQ(MonitorMarker::battery(*carOf({{Car::dl, "35%"}})), "35");
    EXPECT_EQ(MonitorMarker::battery(*carOf({{Car::dl, ""}})), "100");
    EXPECT_EQ(MonitorMarker::battery(*carOf({})), "100");
}

}  // namespace
}  // namespace tracker::testing_tracking
