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

    // Goes through the fixture's shared service, so any record a save stores is still there for
    // the calls that follow in the same test.
    GpsEnvelope call(const std::string& method, Params params, const std::string& subject) {
        return callOn(service, method, std::move(params), subject);
    }
    static GpsEnvelope callOn(TrackerService& on, const std::string& method, Params params,
                              const std::string& subject) {
        // Each pair is written as name=value and followed by "&", so jm always comes last and is
        // never preceded by a stray separator.
        std::string query;
        for (const auto& [name, value] : params) query += name + "=" + value + "&";
        // The check value is the SHA-1 hex of the subject joined to the key. The subject is the sn
        // for reads and the t_id for saves; a wrong one, such as "bad" below, makes the call
        // answer "-1".
        query += "jm=" + platform::crypto::sha1Hex(subject + "&" + kKey);
        // The request is a GET on /gpsAPI.asmx/<method> with the built query and an empty body.
        return GpsEnvelope::parse(on.answer({"GET", "/gpsAPI.asmx/" + method, query, {}, ""}).body);
    }
    static std::string tag(const GpsEnvelope& answer, const std::string& name) {
        // These two sentinels keep an answer without items apart from an item without the tag, and
        // the tests compare against both.
        return answer.items().empty() ? "(no item)" : answer.items().back().text(name).value_or("(none)");
    }

    // Built with the same key that callOn hashes with, which is what lets the jm values it builds
    // match.
    TrackerService service{platform::Secret(kKey), "http://tempuri.org/"};
};

TEST_F(StandinAlarmMethodsTest, ReadsAnswerWhatEachDeviceSaved) {
    // Before any save, both reads answer result "0" for this device.
    EXPECT_EQ(call("selCS", {{"sn", kSn}, {"t_id", "3"}}, kSn).result(), "0");
    EXPECT_EQ(call("selQY", {{"sn", kSn}, {"t_id", "3"}}, kSn).result(), "0");
    // Refused for its wrong subject. Nothing is stored either, or the add at the next call would
    // count as a second add and be refused.
    EXPECT_EQ(call("upOrAddCS", {{"t_id", "3"}, {"iscs", "0"}, {"aco", "1"}, {"spe", "80"}}, "bad").result(), "-1");

    // remindME and upOrAddCS write the one record that selCS reads. This add, with isexist "0",
    // creates it, so the next save must update it with iscs "1".
    EXPECT_EQ(call("remindME", {{"t_id", "3"}, {"tel", "13912345678"}, {"email", ""}, {"isexist", "0"}}, "3").result(),
              "1");
    EXPECT_EQ(call("upOrAddCS", {{"t_id", "3"}, {"iscs", "1"}, {"aco", "1"}, {"spe", "80"}}, "3").result(), "1");
    // The area record is separate from the speed record, so this save adds it with isqy "0".
    EXPECT_EQ(call("upOrAddQY", {{"t_id", "3"}, {"isqy", "0"}, {"plateaco", "1"}, {"platetypes", "2"},
                                 {"platename", "A|B"}},
                   "3")
                  .result(),
              "1");
    const auto overspeed = call("selCS", {{"sn", kSn}, {"t_id", "3"}}, kSn);
    EXPECT_EQ(overspeed.result(), "1");
    // tel comes from the remindME save, while spe and aco come from upOrAddCS, all within the same
    // read.
    EXPECT_EQ(tag(overspeed, "tel"), "13912345678");
    EXPECT_EQ(tag(overspeed, "spe"), "80");
    EXPECT_EQ(tag(overspeed, "aco"), "1");
    const auto area = call("selQY", {{"sn", kSn}, {"t_id", "3"}}, kSn);
    EXPECT_EQ(tag(area, "platename"), "A|B");
    EXPECT_EQ(tag(area, "platetypes"), "2");
    EXPECT_EQ(call("selCS", {{"sn", kFencedSn}, {"t_id", "2"}}, kFencedSn).result(), "0") << "kept per device";
}

// A save's flag says whether it adds ("0") or updates ("1") the record; one that says otherwise
// than what is stored, or nothing, is refused and stores nothing.
TEST_F(StandinAlarmMethodsTest, ASaveAddsOrUpdatesAsItsFlagSays) {
    // changed names both the tag the save sends and the tag the read answers it under.
    struct Case {
        const char* method;
        const char* flag;
        const char* read;
        const char* changed;  // the tag the save sets, as the read answers it
        Params values;
    };
    const std::vector<Case> cases = {
        {"upOrAddCS", "iscs", "selCS", "spe", {{"aco", "1"}}},
        {"remindME", "isexist", "selCS", "tel", {{"email", ""}}},
        {"upOrAddQY", "isqy", "selQY", "platename", {{"plateaco", "1"}, {"platetypes", "1"}}},
    };
    for (const auto& c : cases) {
        // A fresh service per case is needed because remindME and upOrAddCS share one record. A
        // record left by an earlier case would turn this case's first add into a refused second
        // add.
        TrackerService fresh{platform::Secret(kKey), "http://tempuri.org/"};
        const auto save = [&](const std::string& flag, const std::string& value) {
            Params params = c.values;
            // t_id, the flag and the changed value go ahead of the case's fixed values. The flag
            // value may be empty, which tests a save that carries no flag.
            params.insert(params.begin(), {{"t_id", "3"}, {c.flag, flag}, {c.changed, value}});
            return callOn(fresh, c.method, params, "3").result();
        };
        const auto stored = [&] { return tag(callOn(fresh, c.read, {{"sn", kSn}, {"t_id", "3"}}, kSn), c.changed); };
        // The trace goes: no flag is refused, an update with nothing stored is refused, and the
        // read still finds no item. The add of 13 succeeds and a second add of 14 is refused.
        // After one more flagless refusal the read still answers 13, and only the update of 16
        // changes it.
        EXPECT_EQ(save("", "11"), "0") << c.method << ": no flag";
        EXPECT_EQ(save("1", "12"), "0") << c.method << ": an update of none";
        EXPECT_EQ(stored(), "(no item)") << c.method;
        EXPECT_EQ(save("0", "13"), "1") << c.method << ": added";
        EXPECT_EQ(save("0", "14"), "0") << c.method << ": a second add";
        EXPECT_EQ(save("", "15"), "0") << c.method << ": no flag";
        EXPECT_EQ(stored(), "13") << c.method;
        EXPECT_EQ(save("1", "16"), "1") << c.method << ": updated";
        EXPECT_EQ(stored(), "16") << c.method;
    }
}

TEST_F(StandinAlarmMethodsTest, TheFenceReadCarriesTheContactAndTheAlarmSwitch) {
    // Device 3 has no fence, so switching its alarm answers "0".
    EXPECT_EQ(call("upBtnWL", {{"t_id", "3"}, {"aco", "1"}}, "3").result(), "0") << "no fence to switch";
    // This stores only the email for device 2, which the fence read later reports.
    ASSERT_EQ(call("remindME", {{"t_id", "2"}, {"tel", ""}, {"email", "a@b.cn"}, {"isexist", "0"}}, "2").result(), "1");
    ASSERT_EQ(call("upBtnWL", {{"t_id", "2"}, {"aco", "0"}}, "2").result(), "1");
    const auto fence = call("selWL", {{"sn", kFencedSn}, {"t_id", "2"}}, kFencedSn);
    EXPECT_EQ(tag(fence, "aco"), "0");
    EXPECT_EQ(tag(fence, "email"), "a@b.cn");
    // rad is not set by any save here; it comes from the fence that device 2 already has.
    EXPECT_EQ(tag(fence, "rad"), "1000");
}

TEST_F(StandinAlarmMethodsTest, TheChannelReadAnswersTheStoredChannels) {
    // Before any channel save, checked is answered as an empty string rather than missing.
    EXPECT_EQ(tag(call("selCheckedZD", {{"sn", kSn}}, kSn), "checked"), "");
    // The par list is stored as sent and read back unchanged by selCheckedZD.
    ASSERT_EQ(call("commUpCarID", {{"sn", kSn}, {"name", "ZDKQ"}, {"par", "APP,WX"}}, kSn).result(), "1");
    EXPECT_EQ(tag(call("selCheckedZD", {{"sn", kSn}}, kSn), "checked"), "APP,WX");
}

}  // namespace
}  // namespace tracker::standin
