/*
 * Table-driven tests of CalloutStatusLine::forCar and forMonitor, which turn a car record into
 * status text, a dormant flag and a firstFix flag. Each case builds its record with carOf, with
 * nowtime fixed at kNow, heading 90, jzsta "0" and dl "80%", so only the listed fields vary
 * between rows. Neighbouring rows sit on thresholds: a fix age of 900 against 901 seconds, and a
 * speed of 120 against 121. The base-station test sets almost nothing. forMonitor words ignition
 * as ACC and, as its cases show, does not judge a device offline from the age of its fix.
 */
#include <gtest/gtest.h>

#include <string>

#include "CarOf.h"
#include "tracking/CalloutStatusLine.h"

namespace tracker::testing_tracking {
namespace {

// The eight strings after what fill model through gpstime in the order the tables list them,
// followed by the expected text and dormant, which defaults to false.
struct LineCase {
    const char* what;
    std::string model, carstate, ctrl, stat, spe, stoptime, simstate, gpstime;
    std::string text;
    bool dormant = false;
};

// Every case's nowtime, and the reference point for each fix age.
constexpr const char* kNow = "2015/06/01 08:15:00";

// Heading 90 puts 正东 into every moving text. The two "low, wire off" rows differ only in stoptime,
// 0 against 5, and that alone changes the text.
TEST(CalloutStatusLineTest, TextByStateIgnitionAndSpeed) {
    // gpstime against kNow: 08:13:20 is 100 s old, 08:00:00 exactly 900 s, 07:59:59 901 s.
    const LineCase cases[] = {
        {"wire and on: fix age decides, not the status", "GT06", "离线", "1", "1", "50", "0", "0",
         "2015/06/01 08:13:20", "状态:行驶(正东) 50km/h,电门:开"},
        {"900 s is still online", "GT06", "静止", "1", "1", "0", "0", "1", "2015/06/01 08:00:00",
         "状态:静止,电门:开"},
        {"901 s with a stopped card", "GT06", "静止", "1", "1", "0", "0", "1", "2015/06/01 07:59:59",
         "状态:卡停机,电门:开"},
        {"no wire, offline, stopped card", "GT06", "离线", "0", "0", "0", "0", "1", kNow, "状态：卡停机"},
        {"wire off, offline", "GT06", "离线", "1", "0", "0", "0", "0", kNow, "状态:离线,电门:关"},
        {"offline and asleep", "GT06", "离线休眠", "0", "0", "0", "0", "0", kNow, "状态:离线休眠", true},
        {"low, offline, wire off: no stopped card", "GT06", "离线低电", "1", "0", "0", "0", "1", kNow,
         "状态:离线低电,电门:关"},
        {"low, wire off, stop 0", "GT06", "低电", "1", "0", "0", "0", "0", kNow, "状态:低电低电,电门:关"},
        {"low, wire off, stop 5", "GT06", "低电", "1", "0", "0", "5", "0", kNow, "状态:低电,电门:关"},
        {"low and moving", "GT06", "低电", "0", "0", "7", "0", "0", kNow, "状态:低电(正东) 7km/h"},
        {"120 drives", "GT06", "行驶", "0", "0", "120", "0", "0", kNow, "状态:行驶(正东) 120km/h"},
        {"121 is high speed", "GT06", "行驶", "0", "0", "121", "0", "0", kNow, "状态:高速(正东) 121km/h"},
        {"GT03A moves", "GT03A", "行驶", "0", "0", "30", "0", "0", kNow, "状态:移动(正东) 30km/h"},
        {"standing", "GT06", "静止", "0", "0", "0", "0", "0", kNow, "状态:静止"},
        {"sleep model shows battery", "H1", "休眠", "1", "1", "9", "0", "1", kNow, "状态:休眠,电量:80%"},
    };
    // Every row also expects firstFix to be false, since jzsta is "0".
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::carstate, c.carstate}, {Car::ctrl, c.ctrl},
                          {Car::stat, c.stat}, {Car::spe, c.spe}, {Car::stoptime, c.stoptime},
                          {Car::simstate, c.simstate}, {Car::gpstime, c.gpstime}, {Car::nowtime, kNow},
                          {Car::dir, "90"}, {Car::jzsta, "0"}, {Car::dl, "80%"}});
        const auto line = CalloutStatusLine::forCar(*car);
        EXPECT_EQ(line.text, c.text) << c.what;
        EXPECT_EQ(line.dormant, c.dormant) << c.what;
        EXPECT_FALSE(line.firstFix) << c.what;
    }
}

// jzsta "1" and a record with no jzsta at all both count as having no satellite fix. This holds
// for a plain model and for a sleep model alike, and the rest of the text is dropped.
TEST(CalloutStatusLineTest, WithoutASatelliteFixTheLineSaysBaseStation) {
    for (const char* model : {"GT06", "H1"}) {
        for (auto car : {carOf({{Car::model, model}, {Car::jzsta, "1"}}), carOf({{Car::model, model}})}) {
            const auto line = CalloutStatusLine::forCar(*car);
            EXPECT_TRUE(line.firstFix) << model;
            EXPECT_EQ(line.text, "状态:基站") << model;
        }
    }
}

// The same record layout as above goes through forMonitor, and firstFix is not checked.
TEST(CalloutStatusLineTest, TheMonitorWordsIgnitionAsAccAndReadsOfflineFromTheText) {
    // An old fix does not make a switched-on device offline here.
    const LineCase cases[] = {
        {"high speed, ignition off", "GT06", "行驶", "1", "0", "130", "0", "0", "2015/06/01 07:00:00",
         "状态:高速(正东) 130km/h,ACC:熄火"},
        {"old fix, wire on", "GT06", "静止", "1", "1", "0", "5", "1", "2015/06/01 07:00:00", "状态:静止,ACC:开"},
        {"offline, wire off", "GT06", "离线", "1", "0", "0", "0", "0", kNow, "状态:离线,ACC:熄火"},
        {"offline, stopped card", "GT06", "离线", "1", "1", "0", "0", "1", kNow, "状态:卡停机,ACC:开"},
        {"offline and asleep", "GT06", "离线休眠", "0", "0", "0", "0", "0", kNow, "状态:离线休眠", true},
        {"low, wire off, stop 0", "GT06", "低电", "1", "0", "0", "0", "0", kNow, "状态:低电低电,ACC:熄火"},
        {"no sleep model here", "ZE03Dudiz", "静止", "0", "0", "0", "3", "0", kNow, "状态:静止"},
        {"sleep model shows battery", "DU03RE", "休眠", "0", "0", "0", "0", "0", kNow, "状态:休眠,电量:80%"},
    };
    for (const auto& c : cases) {
        auto car = carOf({{Car::model, c.model}, {Car::carstate, c.carstate}, {Car::ctrl, c.ctrl},
                          {Car::stat, c.stat}, {Car::spe, c.spe}, {Car::stoptime, c.stoptime},
                          {Car::simstate, c.simstate}, {Car::gpstime, c.gpstime}, {Car::nowtime, kNow},
                          {Car::dir, "90"}, {Car::jzsta, "0"}, {Car::dl, "80%"}});
        // Failures carry the row's what label, so a broken row can be found in the table.
        const auto line = CalloutStatusLine::forMonitor(*car);
        EXPECT_EQ(line.text, c.text) << c.what;
        EXPECT_EQ(line.dormant, c.dormant) << c.what;
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
