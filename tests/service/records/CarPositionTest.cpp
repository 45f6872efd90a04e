/*
 * Checks that a car's latitude and longitude are its raw position plus an offset interpolated
 * between the lower and upper offset fields by where the position lies in its cell. For example,
 * 39.915 sits halfway between 39.91 and 39.92, so the offset is halfway between 0.001 and 0.003,
 * giving 39.917.
 */
#include "service/records/CarPosition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tracker {
namespace {

TEST(CarPositionOffsets, PositionPlusTheOffsetInterpolatedAcrossItsCell) {
    struct OffsetCase {
        const char* name;
        const char* position;
        std::optional<std::string> lower;
        std::optional<std::string> upper;
        double expected;
    };
    // Without offsets the position is unchanged, and with no position at all the coordinate reads
    // as 0.
    const OffsetCase cases[] = {
        {"inside a cell", "39.915", "0.001", "0.003", 39.917},
        {"on the cell's lower edge", "39.91", "0.001", "0.003", 39.911},
        {"negative coordinate", "-73.985", "0.0005", "0.0015", -73.984},
        {"form-route record without offsets", "116.397128", std::nullopt, std::nullopt, 116.397128},
        {"no position at all", "", std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Car car;
        // An empty position text leaves the coordinate unset instead of setting it to empty text.
        if (*c.position) car.set(Car::latitude, c.position);
        car.set(Car::offset_lat, c.lower);
        car.set(Car::offset_latitude, c.upper);
        EXPECT_NEAR(CarPosition::getLatitude(car), c.expected, 1e-9);

        Car east;
        if (*c.position) east.set(Car::longitude, c.position);
        east.set(Car::offset_lon, c.lower);
        east.set(Car::offset_longitude, c.upper);
        EXPECT_NEAR(CarPosition::getLongitude(east), c.expected, 1e-9);
    }
}

}  // namespace
}  // namespace tracker
