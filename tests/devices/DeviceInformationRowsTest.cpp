/*
 * Tests the row builder for the device information screen. It covers the model name shown for each
 * twin: the tab twin adds "(version)", the pushed twin adds "(vversion)", and preliminary rows
 * keep the raw model. It also covers the formatters for SMS balance, IoT card expiry and service
 * expiry, the row layout by card kind and twin, and the device-name rule.
 */
#include "devices/DeviceInformationRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/DeviceNameRule.h"

namespace tracker {
namespace {

using Rows = DeviceInformationRows;

TEST(DeviceInformationRowsFormats, ModelNamesByTwinAndValueTexts) {
    Car car;
    car.set(Car::version, "2.1");
    // Models without an entry, including a lower-case spelling of a known model, are shown as they
    // are, so the lookup is case-sensitive.
    const std::vector<std::pair<std::string, std::string>> models = {
        {"GT02C", "GT08A"},  {"GT06", "GT06A"},  {"GT02CN", "GT02C"},       {"GT02CP", "GT02C"},
        {"KV201", "GT02A"},  {"GT02AP", "GT02+"}, {"GT02S", "GT02+"},       {"VE03V+", "VE03V+3400"},
        {"DU03RE", "VE03V+6800"}, {"ZI06R", "ZI06R"}, {"gt02c", "gt02c"},
    };
    for (const auto& [model, shown] : models) {
        car.set(Car::model, model);
        EXPECT_EQ(Rows::answered(car, false, Rows::tabTwin()).values[1], shown + "(2.1)") << model;
        EXPECT_EQ(Rows::answered(car, false, Rows::pushedTwin()).values[1], shown + "(v2.1)") << model;
        EXPECT_EQ(Rows::preliminary(car, false, Rows::pushedTwin()).values[1], model);
    }

    // Anything other than a non-negative count shows as 0条.
    EXPECT_EQ(Rows::smsBalance("-1"), "0条");
    EXPECT_EQ(Rows::smsBalance("25"), "25条");
    EXPECT_EQ(Rows::smsBalance(""), "0条");
    EXPECT_EQ(Rows::smsBalance("x3"), "0条");

    // The expiry is one year after the given date, and text that is not a full date is returned
    // unchanged.
    EXPECT_EQ(Rows::iotCardExpiry("2016/5/20"), "2017/5/20");
    EXPECT_EQ(Rows::iotCardExpiry(""), "");
    EXPECT_EQ(Rows::iotCardExpiry("2016/5"), "2016/5");

    // The cases show dates from 2030/01/01 showing as 终身 while 2029/12/31 is kept. The flag drops
    // the time part, and text too short to be a date is returned unchanged.
    EXPECT_EQ(Rows::serviceExpiry("2030/01/01", true), "终身");
    EXPECT_EQ(Rows::serviceExpiry("2099/01/01 00:00:00", false), "终身");
    EXPECT_EQ(Rows::serviceExpiry("2029/12/31 00:00:00", true), "2029/12/31");
    EXPECT_EQ(Rows::serviceExpiry("2029/12/31 00:00:00", false), "2029/12/31 00:00:00");
    EXPECT_EQ(Rows::serviceExpiry("201", true), "201");
    EXPECT_EQ(Rows::serviceExpiry("", false), "");
}

TEST(DeviceInformationRowsLayout, RowsByCardKindAndTwin) {
    Car car;
    for (const auto& [field, value] : std::vector<std::pair<Car::Field, std::string>>{
             {Car::tName, "车"}, {Car::parent, "demo"}, {Car::sn, "86812"}, {Car::sim, "10648"},
             {Car::simpwd, "1234"}, {Car::simmsg, "25"}, {Car::monthMS, "2016/5/20"},
             {Car::addtime, "2015/03/01"}, {Car::endtime, "2029/12/31 00:00:00"}, {Car::chepai, "车库"},
             {Car::model, "GT06"}, {Car::version, "1.5"}}) {
        car.set(field, value);
    }
    // With an IoT card, the tab twin gives 10 rows. The SIM number appears under 物联卡号码, the
    // balance gets 条, the card expiry moves one year on, and the end time loses its clock part.
    const auto iot = Rows::answered(car, true, Rows::tabTwin());
    EXPECT_EQ(iot.titles, (std::vector<std::string>{"设备名称：", "设备型号：", "管理账号：", "IMEI：", "物联卡号码：",
                                                    "短信剩余数：", "物联卡到期：", "绑定时间：", "到期时间：",
                                                    "备   注："}));
    EXPECT_EQ(iot.values, (std::vector<std::string>{"车", "GT06A(1.5)", "demo", "86812", "10648", "25条", "2017/5/20",
                                                    "2015/03/01", "2029/12/31", "车库"}));
    // Preliminary rows retitle row 8 and leave the number, balance and card expiry blank until the
    // answer arrives.
    const auto early = Rows::preliminary(car, true, Rows::pushedTwin());
    EXPECT_EQ(early.titles[8], "平台到期至：");
    EXPECT_EQ(early.values, (std::vector<std::string>{"车", "GT06", "demo", "86812", "", "", "", "2015/03/01",
                                                      "2029/12/31 00:00:00", "车库"}));

    // With a SIM card there are 9 rows: the password is shown, and the end time keeps its time
    // part.
    const auto tabSim = Rows::answered(car, false, Rows::tabTwin());
    EXPECT_EQ(tabSim.titles, (std::vector<std::string>{"设备名称：", "设备型号：", "管理账号：", "IMEI：", "SIM卡：",
                                                       "SIM卡密码：", "绑定时间：", "到期时间：", "备   注："}));
    EXPECT_EQ(tabSim.values[5], "1234");
    EXPECT_EQ(tabSim.values[7], "2029/12/31 00:00:00");
    // The pushed twin pads the SIM layout to 10 rows with an empty last row.
    const auto pushedSim = Rows::answered(car, false, Rows::pushedTwin());
    ASSERT_EQ(pushedSim.titles.size(), 10u);
    EXPECT_EQ(pushedSim.titles[9], "");
    EXPECT_EQ(pushedSim.values[9], "");
    EXPECT_EQ(Rows::preliminary(car, false, Rows::tabTwin()).values[4], "");
    EXPECT_EQ(Rows::preliminary(car, false, Rows::tabTwin()).values[5], "");
}

TEST(DeviceNameRuleTest, AcceptsOnlyNamesOfTheRule) {
    // The cases show a length of 2 to 16 characters, with 16 CJK characters accepted, no leading
    // '-' and no trailing '_'. Spaces, full-width Latin letters and CJK above U+9FA5 are rejected.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a", false},
        {"ab", true},
        {"abcdefghijklmnop", true},
        {"abcdefghijklmnopq", false},
        {"-ab", false},
        {"ab_", false},
        {"_ab", true},
        {"ab-", true},
        {"a.b", true},
        {"一一", true},
        {"\u9fa5\u9fa5", true},
        {"\u9fa6\u9fa6", false},
        {"a b", false},
        {"", false},
        {"\uff21b", false},
        {"一二三四五六七八九十一二三四五六", true},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(DeviceNameRule::isValid(name), valid) << name;
}

}  // namespace
}  // namespace tracker
