#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/Digest.h"
#include "service/records/GpsEnvelope.h"
#include "standin/TrackerService.h"

namespace tracker::standin {
namespace {

constexpr const char* kKey = "alarm-desk-salt";
constexpr const char* kSn = "868120001000003";  // 小电驴, t_id 3, no fence
constexpr const char* kFencedSn = "868120001000002";  // 宝马X5, t_id 2, a fence

// The stand-in's alarm methods, called as the form route receives them.
class StandinAlarmMethodsTest : public ::testing::Test {
protected:
    using Params = std::vector<std::pair<std::string, std::string>>;

    GpsEnvelope call(const std::string& method, Params params, const std::string& subject) {
        std::string query;
        for (const auto& [name, value] : params) query += name + "=" + value + "&";
        query += "jm=" + platform::crypto::sha1Hex(subject + "&" + kKey);
        return GpsEnvelope::parse(service.answer({"GET", "/gpsAPI.asmx/" + method, query, {}, ""}).body);
    }
    static std::string tag(const GpsEnvelope& answer, const std::string& name) {
        return answer.items().empty() ? "(no item)" : answer.items().back().text(name).value_or("(none)");
    }

    TrackerService service{platform::Secret(kKey), "http://tempuri.org/"};
};

TEST_F(StandinAlarmMethodsTest, ReadsAnswerWhatEachDeviceSaved) {
    EXPECT_EQ(call("selCS", {{"sn", kSn}, {"t_id", "3"}}, kSn).result(), "0");
    EXPECT_EQ(call("selQY", {{"sn", kSn}, {"t_id", "3"}}, kSn).result(), "0");
    EXPECT_EQ(call("upOrAddCS", {{"t_id", "3"}, {"iscs", "0"}, {"aco", "1"}, {"spe", "80"}}, "bad").result(), "-1");

    EXPECT_EQ(call("remindME", {{"t_id", "3"}, {"tel", "13912345678"}, {"email", ""}, {"isexist", "0"}}, "3").result(),
              "1");
    EXPECT_EQ(call("upOrAddCS", {{"t_id", "3"}, {"iscs", "1"}, {"aco", "1"}, {"spe", "80"}}, "3").result(), "1");
    EXPECT_EQ(call("upOrAddQY", {{"t_id", "3"}, {"isqy", "0"}, {"plateaco", "1"}, {"platetypes", "2"},
                                 {"platename", "A|B"}},
                   "3")
                  .result(),
              "1");
    const auto overspeed = call("selCS", {{"sn", kSn}, {"t_id", "3"}}, kSn);
    EXPECT_EQ(overspeed.result(), "1");
    EXPECT_EQ(tag(overspeed, "tel"), "13912345678");
    EXPECT_EQ(tag(overspeed, "spe"), "80");
    EXPECT_EQ(tag(overspeed, "aco"), "1");
    const auto area = call("selQY", {{"sn", kSn}, {"t_id", "3"}}, kSn);
    EXPECT_EQ(tag(area, "platename"), "A|B");
    EXPECT_EQ(tag(area, "platetypes"), "2");
    EXPECT_EQ(call("selCS", {{"sn", kFencedSn}, {"t_id", "2"}}, kFencedSn).result(), "0") << "kept per device";
}

TEST_F(StandinAlarmMethodsTest, TheFenceReadCarriesTheContactAndTheAlarmSwitch) {
    EXPECT_EQ(call("upBtnWL", {{"t_id", "3"}, {"aco", "1"}}, "3").result(), "0") << "no fence to switch";
    ASSERT_EQ(call("remindME", {{"t_id", "2"}, {"tel", ""}, {"email", "a@b.cn"}, {"isexist", "0"}}, "2").result(), "1");
    ASSERT_EQ(call("upBtnWL", {{"t_id", "2"}, {"aco", "0"}}, "2").result(), "1");
    const auto fence = call("selWL", {{"sn", kFencedSn}, {"t_id", "2"}}, kFencedSn);
    EXPECT_EQ(tag(fence, "aco"), "0");
    EXPECT_EQ(tag(fence, "email"), "a@b.cn");
    EXPECT_EQ(tag(fence, "rad"), "1000");
}

TEST_F(StandinAlarmMethodsTest, TheChannelReadAnswersTheStoredChannels) {
    EXPECT_EQ(tag(call("selCheckedZD", {{"sn", kSn}}, kSn), "checked"), "");
    ASSERT_EQ(call("commUpCarID", {{"sn", kSn}, {"name", "ZDKQ"}, {"par", "APP,WX"}}, kSn).result(), "1");
    EXPECT_EQ(tag(call("selCheckedZD", {{"sn", kSn}}, kSn), "checked"), "APP,WX");
}

}  // namespace
}  // namespace tracker::standin
