/*
 * Checks the static validators and choice helpers of AlarmSettings, and its fence and overspeed
 * rules, against tables of inputs and expected results. Each row goes through the same call and
 * streams its input into the assertion message, so a failure names its row. The overspeed test
 * depends on order: a refusal is expected before any contact is read, and the limit table only
 * applies after contact.read has stored an email.
 */
#include "commands/AlarmSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tracker {
namespace {

// The mobile table pins a whole-text match: only second digits 3, 4, 5, 7 and 8 pass, exactly
// eleven digits are needed, and a leading or trailing space, a letter or an empty string fails.
TEST(AlarmSettingsTest, ValidatorsMatchTheWholeText) {
    const std::vector<std::pair<std::string, bool>> mobiles = {
        {"13912345678", true},   {"14912345678", true},   {"15912345678", true},  {"17912345678", true},
        {"18912345678", true},   {"10912345678", false},  {"11912345678", false}, {"12912345678", false},
        {"16912345678", false},  {"19912345678", false},  {"1391234567", false},  {"139123456789", false},
        {" 13912345678", false}, {"13912345678 ", false}, {"", false},
        {"12345", false},        {"1391234567a", false},
    };
    for (const auto& [text, valid] : mobiles) EXPECT_EQ(AlarmSettings::validateMobile(text), valid) << text;
    // An email with no dot after the @, or with a five-letter suffix, fails while ".com" passes,
    // and a space anywhere fails.
    const std::vector<std::pair<std::string, bool>> emails = {
        {"a.b@example.com", true}, {"a@example", false}, {"a@example.abcde", false},
        {"a @example.com", false}, {"a@example.com ", false}, {"", false},
    };
    for (const auto& [text, valid] : emails) EXPECT_EQ(AlarmSettings::validateEmail(text), valid) << text;
}

// The level counts the non-empty parts (3, 3, 2, 1), the wire name joins them with "|", and the
// display concatenates them, except that Beijing's city, equal to its province, is shown once.
TEST(AlarmSettingsTest, AreaChoicesTakeTheirLevelWireNameAndDisplay) {
    struct Case {
        std::string province, city, district, level, wire, shown;
    };
    const std::vector<Case> cases = {
        {"北京", "北京", "朝阳", "3", "北京|北京|朝阳", "北京朝阳"},
        {"广东", "深圳", "南山", "3", "广东|深圳|南山", "广东深圳南山"},
        {"广东", "深圳", "", "2", "广东|深圳", "广东深圳"},
        {"澳门", "", "", "1", "澳门", "澳门"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlarmSettings::areaChoice(c.province, c.city, c.district), (AlarmArea{c.level, c.wire, c.shown}));
        // The read shows a stored area as the choice did.
        EXPECT_EQ(AlarmSettings::areaDisplay(c.wire), c.shown);
    }
}

// A fence counts as stored only when latitude, longitude and radius are all present and non-empty
// and neither coordinate is below one whole degree: a 0.0 latitude, a 0.5 longitude, an empty
// radius or a missing latitude each fail.
TEST(AlarmSettingsTest, AFenceCountsByWholeDegreesAndARadius) {
    struct Case {
        std::optional<std::string> lat, lon, rad;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"22.54", "113.9", "500", true},
        {"0.0", "113.9", "500", false},
        {"22.54", "0.5", "500", false},
        {"22.54", "113.9", "", false},
        {std::nullopt, "113.9", "500", false},
    };
    for (const auto& c : cases) {
        AlarmSettings settings;
        // emplace creates the fence so each optional field can be set; a default AlarmSettings
        // with no fence at all is checked after the loop.
        settings.weilan.emplace();
        settings.weilan->lat = c.lat;
        settings.weilan->lon = c.lon;
        settings.weilan->rad = c.rad;
        EXPECT_EQ(settings.fenceStored(), c.stored) << c.lat.value_or("-") << " " << c.lon.value_or("-");
    }
    EXPECT_FALSE(AlarmSettings().fenceStored());
}

// Before any contact is read, every limit is refused with the request for a phone or email. Once
// an email is read in, 20 through 999 pass, 19 gets the minimum-speed refusal, and text with
// letters, a negative, empty or four-digit value gets the invalid-value refusal.
TEST(AlarmSettingsTest, OverspeedAndContactChecks) {
    AlarmSettings settings;
    EXPECT_EQ(settings.overspeedRefusal("80"), "请先设置提醒方式中的手机号码或者电子邮箱");
    settings.contact.read(recordTicket(), {"", "a@b.cn"});
    const std::vector<std::pair<std::string, std::optional<std::string>>> limits = {
        {"19", "超速速度值不得低于20km/h!"}, {"20", std::nullopt},   {"999", std::nullopt},
        {"25abc", "请输入正确的超速速度值"}, {"1000", "请输入正确的超速速度值"}, {"", "请输入正确的超速速度值"},
        {"-30", "请输入正确的超速速度值"},
    };
    for (const auto& [limit, refusal] : limits) EXPECT_EQ(settings.overspeedRefusal(limit), refusal) << limit;

    // The refusals differ by input: an eleven-digit number with a bad prefix gets the phone
    // message, but a one-digit number, a valid phone beside a bad email, or two empty fields get
    // the combined message.
    const std::string wrongBoth = "手机号码或电子邮箱格式不正确！";
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> contacts = {
        {"13912345678", "", std::nullopt},
        {"12345678901", "", "手机号码格式不正确！"},
        {"", "a@b.com", std::nullopt},
        {"", "a@b", "电子邮箱格式不正确！"},
        {"13912345678", "a@b.com", std::nullopt},
        {"13912345678", "bad", wrongBoth},
        {"1", "", wrongBoth},
        {"", "", wrongBoth},
    };
    for (const auto& [phone, email, refusal] : contacts) {
        EXPECT_EQ(AlarmSettings::contactRefusal(phone, email), refusal) << phone << " / " << email;
    }
}

}  // namespace
}  // namespace tracker
