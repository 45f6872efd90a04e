/*
 * Checks that judgePar maps named channels to codes in a fixed table order rather than input
 * order, accepts either separator, and returns empty when nothing matches.
 */
#include <gtest/gtest.h>

#include "commands/ChannelCodes.h"

namespace tracker {
namespace {

TEST(ChannelCodesTest, TheNamedChannelsGiveTheirCodesInTableOrder) {
    EXPECT_EQ(ChannelCodes::judgePar("APP、微信"), "APP,WX");
    EXPECT_EQ(ChannelCodes::judgePar("APP,微信"), "APP,WX");
    EXPECT_EQ(ChannelCodes::judgePar("电话、短信、APP"), "APP,MSG,TEL");
    EXPECT_EQ(ChannelCodes::judgePar("微信提醒"), "WX");
    EXPECT_EQ(ChannelCodes::judgePar("未选择"), "");
}

}  // namespace
}  // namespace tracker
