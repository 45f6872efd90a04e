/*
 * Tests the helpers that pick a device's map marker. HeadingSector turns degrees into one of eight
 * sector codes and an image name. DeviceMarker::look chooses the marker image and centre offset
 * from model, picture, state, base-station flag, stop time and heading. CalloutOffset lifts the
 * callout by an amount scaled to screen height. Rows are built with carOf, so each one sets only
 * the fields it names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CarOf.h"
#include "shared/DeviceMarker.h"
#include "shared/HeadingSector.h"
#include "tracking/CalloutOffset.h"

namespace tracker::testing_tracking {
namespace {

TEST(HeadingSectorTest, BoundsOfTheSectors) {
    // Sector bounds fall between 22/23, 67/68 and 112/113, and so on. 338 and 360 wrap back to ZB,
    // and so does −5.
    const std::pair<long long, const char*> cases[] = {
        {22, "ZB"}, {23, "DB"}, {67, "DB"}, {68, "ZD"},  {112, "ZD"}, {113, "DN"}, {202, "ZN"},
        {247, "XN"}, {292, "ZX"}, {337, "XB"}, {338, "ZB"}, {360, "ZB"}, {-5, "ZB"},
    };
    for (const auto& [degrees, sector] : cases) EXPECT_EQ(HeadingSector::sector(degrees), sector) << degrees;
    // The sector code is appended to the base name: 90 gives ZD, hence "103_run_ZD.png".
    EXPECT_EQ(HeadingSector::imageName("103_run", 90), "103_run_ZD.png");
}

// image is nullopt when look gives no image of its own; the row for that case calls it the
// standard pin.
struct MarkerCase {
    const char* what;
    std::string model, carImg, carstate, lbs, stoptime, dir;
    std::optional<std::string> image;
    platform::ui::Point offset;
};

// Rows sit on boundaries. Stoptime 120 keeps 105_run while 121 gives 105_still, and −1 gives no
// image. The vertical offset is 8, 2 or −4 depending on the row.
TEST(DeviceMarkerTest, ImageAndOffsetFollowModelStateAndHeading) {
    const MarkerCase cases[] = {
        {"105 family running", "ZA03D", "", "静止", "0", "120", "0", "105_run.png", {0, 8}},
        {"105 family standing", "ZA03D", "", "静止", "0", "121", "0", "105_still.png", {0, 8}},
        {"105 family, negative stop: standard pin", "ZA03D", "", "静止", "0", "-1", "0", std::nullopt, {0, 8}},
        {"offline wins over base station", "GT03A", "", "离线", "1", "0", "0", "105_leaved.png", {0, 8}},
        {"offline and asleep: still picture", "ET100", "", "离线休眠", "0", "0", "45", "103_still_DB.png", {0, 2}},
        {"base station", "ET100", "", "静止", "1", "0", "45", "基站.png", {0, 8}},
        {"103 through the picture", "GT02D", "103.png", "静止", "0", "0", "0", "103_run_ZB.png", {0, 2}},
        {"101 through the picture", "GT02D", "101.png", "静止", "0", "0", "0", "101_run_ZB.png", {0, 2}},
        {"east sits lower", "GT06", "101.png", "行驶", "0", "0", "90", "101_run_ZD.png", {0, 8}},
        {"west sits lower", "GT06", "", "行驶", "0", "0", "270", "101_run_ZX.png", {0, 8}},
        {"106 picture sits higher", "GT06", "106.png", "行驶", "0", "0", "0", "101_run_ZB.png", {0, -4}},
        {"long stop", "GT06", "", "静止", "0", "500", "300", "101_still_XB.png", {0, 2}},
        {"sleep model: status icon", "H1", "101.png", "离线", "0", "0", "0", "lx", {0, 8}},
        {"sleep model moving", "VE03V+", "106.png", "行驶", "0", "0", "0", "10s1.png", {0, 8}},
    };
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::carImg, c.carImg}, {Car::carstate, c.carstate},
                          {Car::LBS, c.lbs}, {Car::stoptime, c.stoptime}, {Car::dir, c.dir}});
        const auto look = DeviceMarker::look(*car);
        EXPECT_EQ(look.image, c.image) << c.what;
        EXPECT_EQ(look.centerOffset, c.offset) << c.what;
    }
}

// An empty record falls through to family 101, running, heading north.
TEST(DeviceMarkerTest, ARecordWithoutFieldsRunsNorthAsFamily101) {
    const auto look = DeviceMarker::look(Car());
    EXPECT_EQ(look.image, "101_run_ZB.png");
    EXPECT_EQ(look.sectorImage, "101_run_ZB.png");
}

// The expected offset is −(85 + k), with 85 half the second argument, 170. k is 5 only for the two
// GT06 rows with headings 90 and 248 and pictures 101 and 105. At height 480, k scales by 480/568,
// so k = 25 gives about 21.13 and y ≈ −106.13.
TEST(CalloutOffsetTest, EastAndWestPicturesSitNearerOnEveryScreenHeight) {
    struct Case {
        std::string model, carImg, dir;
        double k;
    };
    const Case cases[] = {
        {"GT06", "101.png", "90", 5},  {"GT06", "105.png", "248", 5}, {"GT06", "101.png", "113", 25},
        {"GT06", "106.png", "90", 25}, {"H1", "101.png", "90", 25},   {"GT06", "", "90", 25},
    };
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::carImg, c.carImg}, {Car::dir, c.dir}});
        EXPECT_EQ(CalloutOffset::centerOffset(*car, 170, 568), (platform::ui::Point{0, -(85 + c.k)})) << c.dir;
        EXPECT_EQ(CalloutOffset::centerOffset(*car, 170, 480), (platform::ui::Point{0, -(85 + c.k * 480 / 568)}))
            << c.dir;
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
