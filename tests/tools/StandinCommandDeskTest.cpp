/*
 * Tests the command desk against a fresh copy of the demo fleet for each test. Every call goes
 * through `call`, whose signature check passes only requests with jm=ok. A test then looks at the
 * commands the desk keeps for a device, or at the device's fields, which the desk changes in
 * place.
 */
#include "standin/CommandDesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tracker::standin {
namespace {

// Devices of the demo fleet, with a signature check that accepts requests carrying "jm=ok".
class StandinCommandDeskTest : public ::testing::Test {
protected:
    // Gives the answer's result, or "not a command" when the desk answers nothing, as it does for
    // userLogin.
    std::string call(const std::string& method, CommandDesk::Params params) {
        auto answer = desk.answer(method, params, devices, [](const CommandDesk::Params& p, const auto&) {
            auto jm = p.find("jm");
            return jm != p.end() && jm->second == "ok";
        });
        return answer ? answer->result : "not a command";
    }
    // The field `name` of the device `sn`, added empty where it has none.
    std::string& fieldOf(const std::string& sn, const std::string& name) {
        auto device = std::find_if(devices.begin(), devices.end(), [&](const DemoDevice& d) {
            return std::find(d.fields.begin(), d.fields.end(), std::pair<std::string, std::string>("sn", sn)) !=
                   d.fields.end();
        });
        EXPECT_NE(device, devices.end()) << sn;
        auto& fields = device->fields;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        // Returns a reference into the device's fields so callers can assign through it, as the
        // work-mode test does. It is good only until that vector next grows, since emplace_back
        // may reallocate.
        return it != fields.end() ? it->second : fields.emplace_back(name, std::string()).second;
    }
    // Copies the field; a device with no "stat" gets an empty one added.
    std::string stat(const std::string& sn) { return fieldOf(sn, "stat"); }

    CommandDesk desk;
    std::vector<DemoDevice> devices = DemoFleet::devices();
    const std::string awake = "868120001000003";     // 小电驴
    const std::string offline = "868120001000004";   // 绿源电动车
};

TEST_F(StandinCommandDeskTest, AnAwakeDeviceRepliesOnTheThirdAskUnderTheReplyName) {
    // A failing signature check gives -1.
    EXPECT_EQ(call("commCQ", {{"sn", awake}, {"issend", "0"}, {"jm", "bad"}}), "-1");
    EXPECT_EQ(call("commCQ", {{"sn", awake}, {"issend", "0"}, {"jm", "ok"}}), "1");
    // An ask under another reply name, lmdusf, gives 0 and does not count toward ReStart's asks.
    EXPECT_EQ(call("selFeedback", {{"sn", awake}, {"cname", "lmdusf"}, {"jm", "ok"}}), "0") << "another reply";
    std::vector<std::string> asks;
    for (int i = 0; i < 4; ++i) {
        asks.push_back(call("selFeedback", {{"sn", awake}, {"cname", "ReStart"}, {"jm", "ok"}}));
    }
    // Only the third ReStart ask gives 1, and the fourth gives 0 again. The awake device keeps
    // nothing afterwards.
    EXPECT_EQ(asks, (std::vector<std::string>{"0", "0", "1", "0"}));
    EXPECT_TRUE(desk.kept(awake).empty());
    EXPECT_EQ(call("userLogin", {}), "not a command");
}

TEST_F(StandinCommandDeskTest, AnOfflineDeviceKeepsItsCommandsAndStateNamesSetItsBits) {
    // The offline device keeps the command as "commDD KQ".
    EXPECT_EQ(call("commDD", {{"sn", offline}, {"type", "KQ"}, {"issend", "0"}, {"jm", "ok"}}), "1");
    EXPECT_EQ(desk.kept(offline), (std::vector<std::string>{"commDD KQ"}));
    EXPECT_EQ(call("selFeedback", {{"sn", offline}, {"cname", "lmducf"}, {"jm", "ok"}}), "0");

    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "DDKQ"}, {"par", ""}, {"jm", "ok"}}), "1");
    // DDKQ sets bit 0x40000 of stat, and JTMSTWO sets the two-bit field under 0x300000 to
    // 0x200000. DDGB then clears 0x40000 again.
    EXPECT_EQ(std::stoll(stat(offline)) & 0x40000, 0x40000);
    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "JTMSTWO"}, {"par", ""}, {"jm", "ok"}}), "1");
    EXPECT_EQ(std::stoll(stat(offline)) & 0x300000, 0x200000);
    EXPECT_EQ(call("commUpStat", {{"sn", offline}, {"name", "DDGB"}, {"par", ""}, {"jm", "ok"}}), "1");
    EXPECT_EQ(std::stoll(stat(offline)) & 0x40000, 0);
    // An unknown sn gives 0.
    EXPECT_EQ(call("commCQ", {{"sn", "unknown"}, {"jm", "ok"}}), "0");
}

// A sleeping device keeps only its latest commands, however many come.
TEST_F(StandinCommandDeskTest, ASleepingDeviceKeepsOnlyItsLatestCommands) {
    // Types 0 to 39 are sent: with 32 kept, the first 40 − 32 = 8 are dropped, so the front is
    // "commDD 8".
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(call("commDD", {{"sn", offline}, {"type", std::to_string(i)}, {"jm", "ok"}}), "1");
    }
    const auto& kept = desk.kept(offline);
    ASSERT_EQ(kept.size(), 32u);
    EXPECT_EQ(kept.front(), "commDD 8");
    EXPECT_EQ(kept.back(), "commDD 39");
}

// The work mode is what selTerGZ gives back, for a device that is awake or keeps the command.
TEST_F(StandinCommandDeskTest, AWorkModeCommandSetsTheDevicesWorkMode) {
    struct Case {
        std::string model, mode, time;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // The cases run in order on one device. So the second VE03V+ case, with no time, finds gztime
    // still 6 from the first. For ZE03Dudiz, mode 1 reads time as minutes (180 → 3小时) and mode 2
    // as hours (72 → 3天).
    const std::vector<Case> cases = {
        {"VE03V+", "3", "6", {{"commstate", "3"}, {"gztime", "6"}}},
        {"VE03V+", "1", "", {{"commstate", "1"}, {"gztime", "6"}}},
        {"ZE03Dudiz", "1", "30", {{"gztime03ddj", "30分钟"}}},
        {"ZE03Dudiz", "1", "180", {{"gztime03ddj", "3小时"}}},
        {"ZE03Dudiz", "2", "48", {{"gztime03ddj", "48小时"}}},
        {"ZE03Dudiz", "2", "72", {{"gztime03ddj", "3天"}}},
    };
    const std::string truck = "868120001000006";  // 货车一号, dormant
    for (const auto& c : cases) {
        // The model is set before each command because the fields written differ by model.
        fieldOf(truck, "model") = c.model;
        EXPECT_EQ(call("commGZ", {{"sn", truck}, {"mode", c.mode}, {"time", c.time}, {"issend", "0"}, {"jm", "ok"}}),
                  "1");
        for (const auto& [tag, expected] : c.fields) {
            EXPECT_EQ(fieldOf(truck, tag), expected) << c.model << " " << c.mode << " " << c.time;
        }
    }
}

}  // namespace
}  // namespace tracker::standin
