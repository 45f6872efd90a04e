/*
 * Table tests of StatusIcon::imageName, which picks a status image name from a Car. It looks first
 * for a keyword in carstate, then, for low battery, at the state, model and speed, and for lurking
 * devices at their work-interval fields. Each IconCase carries the car, the expected name and a
 * label that names the generated test and is printed for it on failure. The last test checks
 * StatusIcon::image, which turns a name into an image only where that image exists.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "../accounts/CarFields.h"
#include "shared/StatusIcon.h"

namespace tracker {
namespace {

// One row of the table; its car is built with carWith when the suite is instantiated.
struct IconCase {
    const char* name;
    Car car;
    std::string image;
};

// gtest prints a parameter through PrintTo, so a failing row shows its label instead of the bytes
// of a Car.
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class StatusIconTable : public testing::TestWithParam<IconCase> {};

// Every row of all three suites runs through this one test. For low battery, state 2 on H1 or
// ZE03Dudiz gives dd3.png; on another model speed 1 gives dd1.png, and speed 0 or no speed gives
// dd2.png.
TEST_P(StatusIconTable, PicksTheImageName) { EXPECT_EQ(StatusIcon::imageName(GetParam().car), GetParam().image); }

// The keywords in their order: the first one contained in the status text decides.
INSTANTIATE_TEST_SUITE_P(
    Keywords, StatusIconTable,
    testing::Values(
        IconCase{"OfflineBeforeOnlineNoFix", carWith({{Car::carstate, "离线未定位"}}), "lx"},
        IconCase{"Expired", carWith({{Car::carstate, "设备已过期"}}), "lx"},
        IconCase{"WrongVoltage", carWith({{Car::carstate, "电压不符"}}), "lx"},
        IconCase{"NeverOnline", carWith({{Car::carstate, "待机未上线"}}), "lx"},
        IconCase{"OnlineNoFix", carWith({{Car::carstate, "在线未定位"}}), "lx"},
        IconCase{"LurkingIsWorkInterval",
                 carWith({{Car::carstate, "潜伏未定位"}, {Car::feedback, "1"}, {Car::XMtime, "6"}}), "6h.png"},
        IconCase{"LowBatteryBeforeOffline", carWith({{Car::carstate, "低电离线"}, {Car::state, "3"}}), "dd3.png"},
        IconCase{"Driving", carWith({{Car::carstate, "行驶中"}}), "10s1.png"},
        IconCase{"Paused", carWith({{Car::carstate, "暂停"}}), "10s1.png"},
        IconCase{"Moving", carWith({{Car::carstate, "移动"}}), "10s1.png"},
        IconCase{"Fast", carWith({{Car::carstate, "高速"}}), "10s1.png"},
        IconCase{"Stopped", carWith({{Car::carstate, "停止3分钟"}}), "10s2.png"},
        IconCase{"Sleeping", carWith({{Car::carstate, "休眠"}}), "10s2.png"},
        IconCase{"Still", carWith({{Car::carstate, "静止"}}), "10s2.png"},
        IconCase{"BaseStation", carWith({{Car::carstate, "基站定位"}}), "基站.png"},
        IconCase{"NoKeyword", carWith({{Car::carstate, "在线"}}), "10s2.png"},
        IconCase{"EmptyStatus", carWith({{Car::carstate, ""}}), "10s2.png"},
        IconCase{"NoStatus", carWith({}), "10s2.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// Low battery: state 3, or 2 on two models, else the speed.
INSTANTIATE_TEST_SUITE_P(
    Battery, StatusIconTable,
    testing::Values(
        IconCase{"State3", carWith({{Car::carstate, "低电"}, {Car::state, "3"}, {Car::model, "VE03V+"}}), "dd3.png"},
        IconCase{"State2OnH1", carWith({{Car::carstate, "低电"}, {Car::state, "2"}, {Car::model, "H1"}}), "dd3.png"},
        IconCase{"State2OnZE03Dudiz", carWith({{Car::carstate, "低电"}, {Car::state, "2"}, {Car::model, "ZE03Dudiz"}}),
                 "dd3.png"},
        IconCase{"State2ElsewhereMoving",
                 carWith({{Car::carstate, "低电"}, {Car::state, "2"}, {Car::model, "VE03V+"}, {Car::spe, "1"}}),
                 "dd1.png"},
        IconCase{"State2ElsewhereStill",
                 carWith({{Car::carstate, "低电"}, {Car::state, "2"}, {Car::model, "VE03V+"}, {Car::spe, "0"}}),
                 "dd2.png"},
        IconCase{"NoStateNoSpeed", carWith({{Car::carstate, "低电"}}), "dd2.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets carstate after carWith, so the bare lurking status reaches the work-interval rules. With
// feedback 1 the current XMtime decides by prefix or containment: 10 gives 10h.png, 524 gives
// 524h.png, and 2 falls back to 10s2. Otherwise oldXMtime must match by equality, so 12 and 1 give
// images and 10 does not. ZE03Dudiz reads gztime03ddj instead: 3天 gives 3d.png, a bare 1 or 3 is
// too short, and 5天 gives the fallback.
Car lurking(const CarFields& fields) {
    Car car = carWith(fields);
    car.set(Car::carstate, "潜伏");
    return car;
}

// The work interval: the current one matched by prefix or containment, the previous one by
// equality; the ZE03Dudiz values lose their unit character by character.
INSTANTIATE_TEST_SUITE_P(
    WorkInterval, StatusIconTable,
    testing::Values(
        IconCase{"Current6", lurking({{Car::feedback, "1"}, {Car::XMtime, "6"}}), "6h.png"},
        IconCase{"Current2", lurking({{Car::feedback, "1"}, {Car::XMtime, "2"}}), "10s2"},
        IconCase{"Current10ByPrefix", lurking({{Car::feedback, "1"}, {Car::XMtime, "10"}}), "10h.png"},
        IconCase{"Current24ByContainment", lurking({{Car::feedback, "1"}, {Car::XMtime, "524"}}), "524h.png"},
        IconCase{"CurrentMissing", lurking({{Car::feedback, "1"}}), "10s2"},
        IconCase{"Previous12", lurking({{Car::feedback, "0"}, {Car::oldXMtime, "12"}}), "12h.png"},
        IconCase{"Previous1", lurking({{Car::oldXMtime, "1"}}), "1h.png"},
        IconCase{"Previous10", lurking({{Car::feedback, "0"}, {Car::oldXMtime, "10"}}), "10s2"},
        IconCase{"PreviousIgnoresCurrent", lurking({{Car::feedback, "0"}, {Car::XMtime, "6"}}), "10s2"},
        IconCase{"DudizDays", lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "3天"}}),
                 "3d.png"},
        IconCase{"DudizHours", lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "12小时"}}),
                 "12h.png"},
        IconCase{"DudizPrevious",
                 lurking({{Car::model, "ZE03Dudiz"}, {Car::gztime03ddj, "3天"}, {Car::oldgztime03ddj, "7天"}}),
                 "7d.png"},
        IconCase{"DudizUnknown", lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "5天"}}),
                 "10s2"},
        IconCase{"DudizTooShortForHours",
                 lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "1"}}), "10s2"},
        IconCase{"DudizTooShortForDays",
                 lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "3"}}), "10s2"},
        IconCase{"DudizAsciiHours",
                 lurking({{Car::model, "ZE03Dudiz"}, {Car::feedback, "1"}, {Car::gztime03ddj, "24hh"}}), "24h.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// image resolves a name against the images present: the bare lx that imageName gives for an
// offline car becomes lx.png.
TEST(StatusIcon, ResolvesNamesAgainstTheImages) {
    EXPECT_EQ(StatusIcon::image(carWith({{Car::carstate, "离线"}})), "lx.png");
    // The prefix rule builds names of images that need not exist: no image then.
    EXPECT_EQ(StatusIcon::image(lurking({{Car::feedback, "1"}, {Car::XMtime, "10"}})), std::nullopt);
}

}  // namespace
}  // namespace tracker
