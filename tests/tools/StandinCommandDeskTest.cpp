#include "standin/CommandDesk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tracker::standin {
namespace {

// Devices of the demo fleet, with a signature check that accepts requests carrying "jm=ok".
class StandinCommandDeskTest : public ::testing::Test {
protected:
    std::string call(const std::string& method, CommandDesk::Params params) {
        auto answer = desk.answer(method, params, devices, [](const CommandDesk::Params& p, const auto&) {
            auto jm = p.find("jm");
            return jm != p.end() && jm->second == "ok";
        });
        return answer ? answer->result : "not a command";
    }
    std::string stat(const std::string& sn) const {
        for (const auto& device : devices) {
            bool match = false;
            for (const auto& [tag, value] : device.fields) match = match || (tag == "sn" && value == sn);
            if (!match) continue;
            for (const auto& [tag, value] : device.fields) {
                if (tag == "stat") return value;
            }
        }
        return {};
    }

    CommandDesk desk;
    std::vector<DemoDevice> devices = DemoFleet::devices();
    const std::string awake = "868120001000003";     // 小电驴
    const std::string offline = "868120001000004";   // 绿源电动车
};

TEST_F(StandinCommandDeskTest, AnAwakeDeviceRepliesOnTheThirdAskUnderTheReplyName) {
    EXPECT_EQ(call("commCQ", {{"sn", awake}, {"issend", "0"}, {"jm", "bad"}}), "-1");
    EXPECT_EQ(call("commCQ", {{"sn", awake}, {"issend", "0"}, {"jm", "ok"}}), "1");
    EXPECT_EQ(call("selFeedback", {{"sn", awake}, {"cname", "lmdusf"}, {"jm", "ok"}}), "0") << "another reply";
    std::vector<std::string> asks;
    for (int i = 0; i < 4; ++i) {
        asks.push_back(call("selFeedback", {{"sn", awake}, {"cname", "ReStart"}, {"jm", "ok"}}));
    }
    EXPECT_EQ(asks, (std::vector<std::string>{"0", "0", "1", "0"}));
    EXPECT_TRUE(desk.kept(awake).empty());
    EXPECT_EQ(call("userLogin", {}), "not a command");
}

TEST_F(StandinCommandDeskTest, AnOfflineDeviceKeepsItsCommandsAndStateNamesSetItsBits) {
    EXPECT_EQ(call("commDD", {{"sn", offline}, {"type", "KQ"}, {"issend", "0"}, {"jm", "ok"}}), "1");
    EXPECT_EQ(desk.kept(offline), (std::vector<std::string>{"commDD KQ"}));
    EXPECT_EQ(call("selFeedback", {{"sn", offline}, {"cname", "lmducf"}, {"jm", "ok"}}), "0");

    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "DDKQ"}, {"par", ""}, {"jm", "ok"}}), "1");
    EXPECT_EQ(std::stoll(stat(offline)) & 0x40000, 0x40000);
    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "JTMSTWO"}, {"par", ""}, {"jm", "ok"}}), "1");
    EXPECT_EQ(std::stoll(stat(offline)) & 0x300000, 0x200000);
    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "DDGB"}, {"par", ""}, {"jm", "ok"}}), "1");
    EXPECT_EQ(std::stoll(stat(offline)) & 0x40000, 0);
    EXPECT_EQ(call("commCQ", {{"sn", "unknown"}, {"jm", "ok"}}), "0");
}

}  // namespace
}  // namespace tracker::standin
