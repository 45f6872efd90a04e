/*
 * Checks the rule that picks a device's status image in search results, and how the battery text
 * is read from the dl field. A parameterised table builds a Car from a few fields for each case.
 * It passes the battery text, the integer stoptime and the car to judgeGT03DWithDl, then compares
 * the chosen image name. A separate test covers the battery text alone.
 */
#include "accounts/SearchStatusIcon.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "CarFields.h"

namespace tracker {
namespace {

// name labels the generated test, fields builds the Car, and image is the expected result.
struct IconCase {
    const char* name;
    CarFields fields;
    std::string image;
};

// Makes googletest print a failing case by its name instead of by its bytes.
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class SearchStatusIconRule : public testing::TestWithParam<IconCase> {};

// Computes the battery text and stoptime exactly as a caller would, so each case tests the inputs
// and the car together.
TEST_P(SearchStatusIconRule, PicksTheImage) {
    const Car car = carWith(GetParam().fields);
    EXPECT_EQ(SearchStatusIcon::judgeGT03DWithDl(SearchStatusIcon::batteryText(car), car.integer(Car::stoptime), car),
              GetParam().image);
}

using F = Car::Field;

// Case order reflects precedence: low-battery offline first, then sleep intervals and the feedback
// "0" old-interval rule, then offline states, then the stoptime bands. A stoptime up to 120 counts
// as moving and 121 as standing; a negative stoptime is standing. Within a band, a base-station
// fix wins, and a dl of 10 or less with a percent sign is low. Each case's name becomes its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchStatusIconRule,
    testing::Values(
        IconCase{"LowBatteryFirst", {{F::carstate, "低电离线"}, {F::state, "3"}, {F::feedback, "1"}, {F::XMtime, "6"}},
                 "dd3.png"},
        // A sleeping device shows its work interval: the reported one after feedback "1", else the old one.
        IconCase{"H1SleepingAtState2", {{F::model, "H1"}, {F::state, "2"}, {F::feedback, "1"}, {F::XMtime, "6"}},
                 "6h.png"},
        IconCase{"ReportedTwelve", {{F::state, "3"}, {F::feedback, "1"}, {F::XMtime, "12"}}, "12h.png"},
        IconCase{"State2IsNotAsleepForOthers",
                 {{F::model, "VE03V+"}, {F::state, "2"}, {F::feedback, "1"}, {F::XMtime, "6"}, {F::stoptime, "-1"}},
                 "10s2.png"},
        IconCase{"SleepingOldInterval", {{F::state, "3"}, {F::feedback, "2"}, {F::oldXMtime, "24"}}, "24h.png"},
        IconCase{"SleepingNoInterval",
                 {{F::state, "3"}, {F::feedback, "1"}, {F::XMtime, "8"}, {F::carstate, "离线"}}, "lx"},
        // Feedback "0" with a known old interval wins for any device, asleep or not.
        IconCase{"AwakeOldInterval", {{F::model, "VE03V+"}, {F::state, "1"}, {F::feedback, "0"}, {F::oldXMtime, "12"}},
                 "12h.png"},
        IconCase{"OldIntervalMustBeExact", {{F::feedback, "0"}, {F::oldXMtime, "10"}, {F::carstate, "离线"}}, "lx"},
        IconCase{"OfflineSleeping", {{F::model, "DU03RE"}, {F::carstate, "离线休眠"}}, "10s2.png"},
        IconCase{"Offline", {{F::model, "DU03RE"}, {F::carstate, "离线"}}, "lx"},
        // Moving (0..120 s stopped): battery above 10 per cent, base station or not; else low.
        IconCase{"MovingLowBattery",
                 {{F::state, "1"}, {F::feedback, "1"}, {F::carstate, "静止"}, {F::stoptime, "50"}, {F::dl, "8%"}},
                 "dd1.png"},
        IconCase{"MovingBaseStation", {{F::stoptime, "50"}, {F::dl, "80%"}, {F::LBS, "1"}}, "基站.png"},
        IconCase{"MovingWithoutBatteryText", {{F::stoptime, "50"}}, "dd1.png"},
        IconCase{"BatteryWithoutPercentIsFull", {{F::stoptime, "50"}, {F::dl, "7"}}, "10s1.png"},
        IconCase{"Stop120Moves", {{F::stoptime, "120"}, {F::dl, "80%"}, {F::LBS, "0"}}, "10s1.png"},
        IconCase{"Stop121Stands", {{F::stoptime, "121"}, {F::dl, "80%"}, {F::LBS, "0"}}, "10s2.png"},
        IconCase{"NegativeStop", {{F::stoptime, "-3"}, {F::dl, "5%"}}, "10s2.png"},
        IconCase{"StandingBaseStation", {{F::stoptime, "500"}, {F::dl, "11%"}, {F::LBS, "1"}}, "基站.png"},
        IconCase{"StandingLowLurking", {{F::stoptime, "500"}, {F::dl, "10%"}, {F::carstate, "潜伏"}}, "dd3.png"},
        IconCase{"StandingLow", {{F::stoptime, "500"}, {F::dl, "10%"}, {F::carstate, "静止"}}, "dd2.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing dl gives no text and an empty dl reads as "100"; every percent sign is stripped, so
// "45%%" gives "45".
TEST(SearchStatusIconTest, BatteryTextFromDl) {
    EXPECT_EQ(SearchStatusIcon::batteryText(carWith({})), std::nullopt);
    EXPECT_EQ(SearchStatusIcon::batteryText(carWith({{F::dl, ""}})), "100");
    EXPECT_EQ(SearchStatusIcon::batteryText(carWith({{F::dl, "45%"}})), "45");
    EXPECT_EQ(SearchStatusIcon::batteryText(carWith({{F::dl, "45%%"}})), "45");
}

}  // namespace
}  // namespace tracker
