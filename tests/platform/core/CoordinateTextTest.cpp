/*
 * Checks parseCoordinate on latitude-comma-longitude text, with spaces allowed around each number.
 */
#include <gtest/gtest.h>

#include "platform/core/CoordinateText.h"

namespace platform {
namespace {

TEST(CoordinateTextTest, APositionIsLatitudeCommaLongitude) {
    EXPECT_EQ(parseCoordinate("22.5431,113.9364"), (Coordinate{22.5431, 113.9364}));
    EXPECT_EQ(parseCoordinate(" -33.86 , 151.2 "), (Coordinate{-33.86, 151.2}));
    // Rejected inputs are empty or one-part text, an empty half, latitude past 90, longitude past
    // 180, non-numbers, a third part, and NaN.
    for (const char* bad : {"", "22.5", "22.5,", ",113", "91,0", "0,181", "a,b", "1,2,3", "nan,1"}) {
        EXPECT_FALSE(parseCoordinate(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform
