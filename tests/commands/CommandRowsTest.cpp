/*
 * Checks how CommandRows, built from a car's fields, chooses the setup and command rows to show,
 * and its helpers that read version numbers, SIM prefixes, listen and work mode texts and the
 * owner phone. The row table is a parameterized suite named by RowCase::name, so each device
 * appears as its own test.
 */
#include "commands/CommandRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../accounts/CarFields.h"

namespace tracker {
namespace {

using Titles = std::vector<std::string>;

// One device's fields and the two exact, ordered title lists expected from it.
struct RowCase {
    const char* name;
    CarFields fields;
    Titles setup;  // before the vibration row is judged
    Titles order;
};

class CommandRowTableTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(CommandRowTableTest, RowsFollowModelBitsVersionAndSim) {
    const RowCase& c = GetParam();
    const CommandRows rows(carWith(c.fields));
    EXPECT_EQ(rows.allSetupTitles(), c.setup);
    EXPECT_EQ(rows.orderTitles(), c.order);
}

// These three titles end every setup list in the table, and the GT02B devices expect exactly them.
const Titles kAlways = {"提醒方式", "围栏报警", "区域报警"};

// The two ZI06R cases differ only in sim: 10646 hides the listen row, while 10, whose simPrefix is
// empty, shows it.
INSTANTIATE_TEST_SUITE_P(
    Devices, CommandRowTableTest,
    ::testing::Values(
        RowCase{"PlainGT02B",
                {{Car::model, "GT02B"}, {Car::ctrl, "0"}, {Car::version, "12"}},
                kAlways,
                {"省电休眠", "设备重启", "超速报警", "围栏报警", "区域报警"}},
        RowCase{"H1",
                {{Car::model, "H1"}, {Car::ctrl, "16"}},
                {"SOS号码", "工作模式", "提醒方式", "围栏报警", "区域报警"},
                {"超速报警", "围栏报警", "区域报警"}},
        RowCase{"ZI06RWithIotSim",
                {{Car::model, "ZI06R"}, {Car::ctrl, "3145728"}, {Car::sim, "10646"}},
                {"震动报警", "提醒方式", "围栏报警", "区域报警"},
                {"震动报警", "省电休眠", "设备重启", "超速报警", "围栏报警", "区域报警"}},
        RowCase{"ZI06RWithShortSim",
                {{Car::model, "ZI06R"}, {Car::ctrl, "3145728"}, {Car::sim, "10"}},
                {"远程监听", "震动报警", "提醒方式", "围栏报警", "区域报警"},
                {"震动报警", "省电休眠", "设备重启", "超速报警", "围栏报警", "区域报警"}},
        RowCase{"LongStandby", {{Car::model, "ZE03Dudiz"}}, {"工作模式", "提醒方式", "围栏报警", "区域报警"},
                {"围栏报警", "区域报警"}},
        RowCase{"ElectricCut",
                {{Car::model, "ZU02REDAR"}, {Car::ctrl, "4"}},
                {"车主号码", "提醒方式", "围栏报警", "区域报警"},
                {"远程断电", "设备重启", "超速报警", "围栏报警", "区域报警"}},
        RowCase{"VE03VNoCut",
                {{Car::model, "VE03V+"}, {Car::ctrl, "4"}},
                {"车主号码", "震动报警", "工作模式", "提醒方式", "围栏报警", "区域报警"},
                {"震动报警", "超速报警", "围栏报警", "区域报警"}},
        RowCase{"VersionZeroZero",
                {{Car::model, "GT02B"}, {Car::version, "00"}, {Car::ctrl, "262144"}},
                kAlways,
                {"断电报警", "设备重启", "超速报警", "围栏报警", "区域报警"}}),
    [](const auto& info) { return std::string(info.param.name); });

// For each device the test checks four things: whether it is a channel-alarm device, whether a tap
// opens the channel dialog, whether judgesection shows the settings row, and whether the vibration
// switch reads on.
TEST(CommandRowsTest, VibrationRowAndSwitchFollowTheAlarmKind) {
    struct Case {
        CarFields fields;
        bool channelAlarm;
        bool tapsAsChannel;
        bool section;
        bool switchOn;
    };
    const std::vector<Case> cases = {
        // No 0x10: the settings row always shows.
        {{{Car::model, "GT02D"}, {Car::ctrl, "0"}}, false, false, true, false},
        // A channel device without 0x20000 in its state hides the row, even with 0x400000.
        {{{Car::model, "RI02D"}, {Car::ctrl, "16"}, {Car::stat, "4194304"}}, true, true, false, false},
        {{{Car::model, "RI02D"}, {Car::ctrl, "16"}, {Car::stat, "131072"}}, true, true, true, true},
        // GT06C: version number 5 is an SMS device, 6 with 0x20000 a channel one.
        {{{Car::model, "GT06C"}, {Car::ctrl, "131088"}, {Car::version, "05"}, {Car::stat, "4194304"}},
         false, false, true, true},
        {{{Car::model, "GT06C"}, {Car::ctrl, "131088"}, {Car::version, "06"}, {Car::stat, "4194304"}},
         true, true, false, false},
        // "908" opens the channel dialog while its rows follow the SMS rule.
        {{{Car::model, "908"}, {Car::ctrl, "131088"}, {Car::version, "06"}, {Car::stat, "8388608"}},
         false, true, true, true},
    };
    for (const auto& c : cases) {
        const CommandRows rows(carWith(c.fields));
        // SCOPED_TRACE labels every expectation below with the model, so a failure names its row.
        SCOPED_TRACE(carWith(c.fields).get(Car::model).value_or(""));
        EXPECT_EQ(rows.isChannelAlarmDevice(), c.channelAlarm);
        EXPECT_EQ(rows.tapsAsChannelAlarmDevice(), c.tapsAsChannel);
        EXPECT_EQ(rows.judgesection(), c.section);
        EXPECT_EQ(rows.vibrationStateOn(), c.switchOn);
    }
}

// versionNumber reads at most two leading characters: 105 gives 10, a single digit reads alone,
// and a leading letter gives 0. simPrefix takes three characters and is empty when there are
// fewer.
TEST(CommandRowsTest, VersionAndSimReadings) {
    EXPECT_EQ(CommandRows::versionNumber("06"), 6);
    EXPECT_EQ(CommandRows::versionNumber("105"), 10);
    EXPECT_EQ(CommandRows::versionNumber("12"), 12);
    EXPECT_EQ(CommandRows::versionNumber("0"), 0);
    EXPECT_EQ(CommandRows::versionNumber("7"), 7);
    EXPECT_EQ(CommandRows::versionNumber("v6"), 0);
    EXPECT_EQ(CommandRows::simPrefix("10646"), "106");
    EXPECT_EQ(CommandRows::simPrefix("10"), "");
}

TEST(CommandRowsTest, ListenAndWorkModeTexts) {
    // Two bits decide the text: 0x100000 alone means owner only, 0x200000 alone means any number,
    // and both or neither means closed.
    EXPECT_EQ(CommandRows::listenModeText(0x300000), "关闭监听");
    EXPECT_EQ(CommandRows::listenModeText(0x100000), "仅车主号码监听");
    EXPECT_EQ(CommandRows::listenModeText(0x200000), "任意号码监听");
    EXPECT_EQ(CommandRows::listenModeText(0), "关闭监听");

    // workModeText also writes threeWorkTime, which stays -1 except for ZE03Dudiz with a
    // gztime03ddj value, where it takes the leading number (30 from 30分钟, 3 from 3天).
    struct Case {
        CarFields fields;
        std::string text;
        int threeWorkTime;
    };
    const std::vector<Case> cases = {
        {{{Car::model, "GT02D"}, {Car::state, "2"}, {Car::XMtime, "3"}}, "实时定位", -1},
        {{{Car::model, "H1"}, {Car::state, "2"}, {Car::XMtime, "12"}}, "12小时更新一次", -1},
        {{{Car::model, "GT02D"}, {Car::state, "3"}, {Car::XMtime, "5"}}, "未选择", -1},
        {{{Car::model, "ZE03Dudiz"}, {Car::gztime03ddj, "30分钟"}}, "30分钟更新一次", 30},
        {{{Car::model, "ZE03Dudiz"}, {Car::gztime03ddj, "3天"}}, "3天更新一次", 3},
        {{{Car::model, "ZE03Dudiz"}, {Car::gztime03ddj, ""}}, "未选择", -1},
    };
    for (const auto& c : cases) {
        // Reset to -1 for each case so a value left from the previous case cannot pass.
        int threeWorkTime = -1;
        EXPECT_EQ(CommandRows(carWith(c.fields)).workModeText(threeWorkTime), c.text);
        EXPECT_EQ(threeWorkTime, c.threeWorkTime) << c.text;
    }
}

// comm may hold several numbers; only the first, trimmed of spaces, is returned, and a car with no
// comm gives an empty string.
TEST(CommandRowsTest, PhoneIsTheFirstTrimmedNumber) {
    EXPECT_EQ(CommandRows(carWith({{Car::comm, " 13800000000 ,139"}})).phone(), "13800000000");
    EXPECT_EQ(CommandRows(carWith({})).phone(), "");
}

}  // namespace
}  // namespace tracker
