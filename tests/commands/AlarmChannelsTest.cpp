/*
 * Checks AlarmChannels' conversions between the channel texts shown in dialogs, the codes sent to
 * the service, and ChannelFlags, each as a table of cases.
 */
#include "commands/AlarmChannels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tracker {
namespace {

TEST(AlarmChannelsTest, CodesFollowTheTextsInChannelOrder) {
    // Codes come out in the order APP, WX, MSG, TEL whatever the order of the text. "、" and ","
    // both separate channels. "未选择" and "" give no codes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"APP、微信", "APP,WX"}, {"APP,微信", "APP,WX"},       {"微信提醒", "WX"},
        {"未选择", ""},          {"电话、短信、APP", "APP,MSG,TEL"}, {"", ""},
    };
    for (const auto& [text, codes] : cases) EXPECT_EQ(AlarmChannels::judgePar(text), codes) << text;
}

TEST(AlarmChannelsTest, DialogTextsCountTheChannelsAndMarkTheChargedOnes) {
    struct Case {
        ChannelFlags flags;
        std::string text, text106;
        int count, flagcd, count106, flagcd106;
    };
    // judgeText106 drops the phone channel, so APP with phone reads "APP提醒" with a count of 1.
    // flagcd is 1 in the full text when sms or phone is set, and in the 106 text when wx or sms is
    // set.
    const std::vector<Case> cases = {
        {{}, "未选择", "未选择", 0, 0, 0, 0},
        {{.wx = true}, "微信提醒", "微信提醒", 1, 0, 1, 1},
        {{.app = true, .sms = true}, "APP、短信", "APP、短信", 2, 1, 2, 1},
        {{.app = true, .phone = true}, "APP、电话", "APP提醒", 2, 1, 1, 0},
        {{.phone = true}, "电话提醒", "未选择", 1, 1, 0, 0},
        {{true, true, true, true}, "APP、微信、短信、电话", "APP、微信、短信", 4, 1, 3, 1},
    };
    for (const auto& c : cases) {
        const auto all = AlarmChannels::judgeText(c.flags);
        EXPECT_EQ(all.text, c.text);
        EXPECT_EQ(all.flagCount, c.count) << c.text;
        EXPECT_EQ(all.flagcd, c.flagcd) << c.text;
        const auto iot = AlarmChannels::judgeText106(c.flags);
        EXPECT_EQ(iot.text, c.text106);
        EXPECT_EQ(iot.flagCount, c.count106) << c.text106;
        EXPECT_EQ(iot.flagcd, c.flagcd106) << c.text106;
    }
}

TEST(AlarmChannelsTest, AChannelReadShowsTheCheckedCodesJoinedByCommas) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"APP,WX", "APP,微信"}, {"TEL", "电话提醒"}, {"", "未选择"}, {"MSG,TEL,APP", "APP,短信,电话"}};
    // Codes go to texts, then to flags, then to the read text. The read text lists APP, 微信, 短信, 电话
    // in that order, joined by commas. A single channel reads as its 提醒 text.
    for (const auto& [checked, shown] : cases) {
        const std::string texts = AlarmChannels::textsOfCodes(checked);
        EXPECT_EQ(AlarmChannels::readText(AlarmChannels::flagsOfTexts(texts)), shown) << checked;
    }
    const ChannelFlags flags = AlarmChannels::flagsOfTexts(AlarmChannels::textsOfCodes("WX,TEL"));
    EXPECT_FALSE(flags.app);
    EXPECT_TRUE(flags.wx);
    EXPECT_FALSE(flags.sms);
    EXPECT_TRUE(flags.phone);
}

}  // namespace
}  // namespace tracker
