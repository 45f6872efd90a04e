/*
 * Tests SystemUtil's time and text helpers against a scripted time server and set phone time
 * zones. The fixture points the time server setting at a local address and puts the phone in
 * Asia/Shanghai, and a test scripts the server's answer before the calls that ask it for the time.
 * Service date texts are checked in the zone they are read in, for strictness against ICU's own
 * reading, and across a daylight-saving change. Compass words, durations, validators and digests
 * are checked by table.
 */
#include "util/SystemUtil.h"

#include <gtest/gtest.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <cmath>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/HostZone.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono;
using Date = SystemUtil::Date;

// Builds an instant in UTC from a calendar day and a time of day, so expectations name the
// absolute moment and not a wall clock; at(2016y / May / 12, 10h) is 10:00 UTC.
Date at(year_month_day day, hours h, minutes m = minutes(0), seconds s = seconds(0)) {
    return Date(sys_days(day)) + h + m + s;
}

class SystemUtilTest : public testing::ScriptedServiceFixture {
protected:
    // The setting and the zone are set only after the base fixture is up, and TearDown clears the
    // zone before the base goes down, so no test leaves Shanghai behind for the next one.
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        testing::useSettings({{"time_server_url", "http://127.0.0.1:9/"}});
        SystemUtil::setLocalTimeZone("Asia/Shanghai");
    }
    void TearDown() override {
        SystemUtil::setLocalTimeZone(std::nullopt);
        ScriptedServiceFixture::TearDown();
    }

    // Scripts the server's answer for the fixed local address; passing nullopt leaves the Date
    // header out entirely, which is a different case from an empty header.
    void timeServerSends(std::optional<std::string> dateHeader) {
        support::Answer answer;
        answer.contentType = "text/html";
        if (dateHeader) answer.headers.emplace_back("Date", *dateHeader);
        http->respondTo("127.0.0.1:9", answer);
    }
};

TEST_F(SystemUtilTest, InternetClockReadsTheDateHeaderAsWallTimePlusEightHours) {
    struct ZoneCase {
        const char* zone;
        Date internet;
        Date now;
    };
    // Traced for the header 10:00 GMT: getInternetDate adds eight hours to get 18:00 and reads
    // that as wall time in the phone's zone, giving 10:00 UTC in Shanghai, 18:00 UTC in UTC and
    // 22:00 UTC in New York, while nowinternetDate gives 18:00 UTC in every zone.
    const ZoneCase cases[] = {
        {"Asia/Shanghai", at(2016y / May / 12, 10h), at(2016y / May / 12, 18h)},
        {"UTC", at(2016y / May / 12, 18h), at(2016y / May / 12, 18h)},
        {"America/New_York", at(2016y / May / 12, 22h), at(2016y / May / 12, 18h)},  // summer time, UTC-4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        SystemUtil::setLocalTimeZone(c.zone);
        // An answer is scripted before each of the two calls, because each call makes its own
        // request.
        timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
        EXPECT_EQ(SystemUtil::getInternetDate(), c.internet);
        timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
        EXPECT_EQ(SystemUtil::nowinternetDate(), c.now);
    }
    // Only the last request is inspected; it must be a blocking GET to the configured URL with a
    // two-second timeout.
    const auto& sent = http->lastRequest();
    EXPECT_EQ(sent.kind, support::RequestKind::BlockingGet);
    EXPECT_EQ(sent.url, "http://127.0.0.1:9/");
    EXPECT_EQ(sent.timeout, seconds(2));
}

TEST_F(SystemUtilTest, TypedTimeServerUrlIsEscapedWhereItCannotStandInAUrl) {
    testing::useSettings({{"time_server_url", "http://127.0.0.1:9/时 间?a=1&b=[x]%41\""}});
    timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
    EXPECT_TRUE(SystemUtil::getInternetDate());
    // Characters that cannot stand in a URL are percent-escaped as their UTF-8 bytes, with the
    // space as %20 and the double quote as %22, while ?, &, [, ] and an escape already present
    // such as %41 stay as typed.
    EXPECT_EQ(http->lastRequest().url, "http://127.0.0.1:9/%E6%97%B6%20%E9%97%B4?a=1&b=[x]%41%22");
}

TEST_F(SystemUtilTest, InternetClockGivesNoDateWithoutAUsableHeader) {
    struct HeaderCase {
        const char* name;
        std::optional<std::string> header;
    };
    const HeaderCase cases[] = {
        {"no Date header", std::nullopt},
        {"too short to cut", "GMT"},
        {"eight characters", "Thu, GMT"},
        {"not a date", "Thu, yesterday at noon GMT"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timeServerSends(c.header);
        EXPECT_EQ(SystemUtil::getInternetDate(), std::nullopt);
    }
    // A failed request, whether it timed out or could not connect, also gives no date, and the
    // trade number and the date text built on the internet clock pass that absence on.
    http->respondTo("127.0.0.1:9", support::Answer::failing(platform::net::FailureKind::TimedOut));
    EXPECT_EQ(SystemUtil::nowinternetDate(), std::nullopt);
    http->respondTo("127.0.0.1:9", support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    EXPECT_EQ(SystemUtil::generateTradeNO(), std::nullopt);
    EXPECT_EQ(SystemUtil::getCurDate(), std::nullopt);
}

TEST_F(SystemUtilTest, TradeNumberIsTheServiceWallTimeAndSixFreshDigits) {
    // One answer is scripted for each of the two trade numbers.
    timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
    timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
    auto first = SystemUtil::generateTradeNO();
    auto second = SystemUtil::generateTradeNO();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 20u);
    // The header's 10:00 GMT plus eight hours gives the first fourteen characters as
    // yyyyMMddHHmmss, 20160512180000, and six more decimal digits bring the length to twenty.
    EXPECT_EQ(first->substr(0, 14), "20160512180000");
    EXPECT_EQ(first->find_first_not_of("0123456789"), std::string::npos);
    // Two orders in one second must not share a number.
    EXPECT_NE(*first, *second);
}

TEST_F(SystemUtilTest, CurrentDateTextShowsTheServiceWallTime) {
    timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
    // getCurDate writes that same 18:00 wall time in the service pattern yyyy/MM/dd HH:mm:ss, and
    // getCurDateHH keeps only its two-digit hour.
    EXPECT_EQ(SystemUtil::getCurDate(), "2016/05/12 18:00:00");
    timeServerSends("Thu, 12 May 2016 10:00:00 GMT");
    EXPECT_EQ(SystemUtil::getCurDateHH(), "18");
}

TEST_F(SystemUtilTest, DateTextsUseTheServicePatternInThePhoneZone) {
    // With the phone in Shanghai a service text of 18:00 is 10:00 UTC, and stringFromDate turns
    // that instant back into the same text.
    EXPECT_EQ(SystemUtil::dateFromString("2016/05/12 18:00:00"), at(2016y / May / 12, 10h));
    EXPECT_EQ(SystemUtil::stringFromDate(at(2016y / May / 12, 10h)), "2016/05/12 18:00:00");
    // The whole text must fit the pattern, so a wrong separator, trailing words, a month past 12
    // or a missing time each give no date.
    for (const char* bad : {"", "2016-05-12 18:00:00", "2016/05/12 18:00:00 extra", "2016/13/12 18:00:00",
                            "2016/05/12"}) {
        EXPECT_EQ(SystemUtil::dateFromString(bad), std::nullopt) << bad;
    }
    // getDiffer returns the seconds from its first text to its second: 23:59:00 to 00:00:30 the
    // next day is 60 + 30 = 90. The result is negative when the order is reversed and 0 when the
    // first text cannot be read.
    EXPECT_EQ(SystemUtil::getDiffer("2016/05/12 23:59:00", "2016/05/13 00:00:30"), 90);
    EXPECT_EQ(SystemUtil::getDiffer("2016/05/13 00:00:30", "2016/05/12 23:59:00"), -90);
    EXPECT_EQ(SystemUtil::getDiffer("", "2016/05/13 00:00:30"), 0);

    // getTimeConversion rewrites a service text as phone wall time: unchanged in Shanghai, eight
    // hours earlier once the phone is in UTC, and absent for text that is no date.
    EXPECT_EQ(SystemUtil::getTimeConversion("2016/05/12 18:00:00"), "2016/05/12 18:00:00");
    SystemUtil::setLocalTimeZone("UTC");
    EXPECT_EQ(SystemUtil::getTimeConversion("2016/05/12 18:00:00"), "2016/05/12 10:00:00");
    EXPECT_EQ(SystemUtil::getTimeConversion("soon"), std::nullopt);
}

// ICU's strict reading of the service pattern on a clock `offset` east of UTC.
std::optional<Date> icuServiceDate(const std::string& text, seconds offset) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString("yyyy/MM/dd HH:mm:ss"), icu::Locale("en_US_POSIX"), status);
    // SimpleTimeZone takes its raw offset in milliseconds, so +8 hours becomes 28,800,000.
    format.setTimeZone(icu::SimpleTimeZone(static_cast<int32_t>(offset.count() * 1000), "service"));
    // Strict parsing is what makes ICU refuse impossible dates such as 2015/02/29.
    format.setLenient(false);
    const auto input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    const UDate value = format.parse(input, position);
    // A reading counts only if ICU raised no error, set no error index and moved the parse
    // position to the very end, so trailing characters make it fail.
    if (U_FAILURE(status) || position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    // UDate is milliseconds since 1970; flooring keeps instants before 1970 on the earlier second,
    // so -1500 ms becomes -2 s and not -1 s.
    return Date(seconds(static_cast<long long>(std::floor(value / 1000))));
}

TEST(SystemUtilServiceTimes, ReadAsIcuReadsThemStrictly) {
    struct TextCase {
        const char* text;
        bool valid;
    };
    const TextCase cases[] = {
        {"2016/05/12 18:00:00", true},
        {"2016/12/31 23:59:59", true},
        {"1970/01/01 00:00:00", true},
        {"1583/01/01 00:00:00", true},
        {"9999/12/31 23:59:59", true},
        {"2016/02/29 12:00:00", true},   // leap day
        {"2000/02/29 12:00:00", true},   // a leap century
        {"2015/02/29 12:00:00", false},  // not a leap year
        {"1900/02/29 12:00:00", false},  // a century that is not
        {"2016/04/31 00:00:00", false},  // day 31 of a short month
        {"2016/06/31 00:00:00", false},
        {"2016/02/30 00:00:00", false},
        {"2016/13/12 18:00:00", false},  // month 13
        {"2016/00/12 18:00:00", false},
        {"2016/05/00 18:00:00", false},
        {"2016/05/12 24:00:00", false},
        {"2016/05/12 23:60:00", false},
        {"2016/05/12 23:59:60", false},
        {"2016/05/1a 18:00:00", false},  // bad digits
        {"2016/05/12 18:0x:00", false},
        {"2016-05-12 18:00:00", false},
        {"2016/05/12T18:00:00", false},
        {"2016/05/12 18:00:00 ", false},
        {"2016/05/12 18:00:0", false},
        {"2016/05/12", false},
        {"", false},
        // Shapes ICU also takes, left to it: short fields, blanks, other digits, early years.
        {"2016/5/12 8:00:00", true},
        {" 2016/05/12 18:00:00", true},
        {"２０１６/05/12 18:00:00", true},
        {"1582/10/10 00:00:00", true},
        {"0000/01/01 00:00:00", false},
    };
    // Each text is checked at four offsets, one of them negative and one of 5 h 45 min; it must
    // match the expected validity and give exactly the instant ICU gives.
    for (const seconds offset : {seconds(hours(8)), seconds(hours(-5)), seconds(hours(5) + minutes(45)), seconds(0)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(offset.count()));
            const auto direct = SystemUtil::serviceDateFromString(c.text, offset);
            EXPECT_EQ(direct.has_value(), c.valid);
            EXPECT_EQ(direct, icuServiceDate(c.text, offset));
        }
    }
    // At +8 hours the service's 18:00 is 10:00 UTC.
    EXPECT_EQ(SystemUtil::serviceDateFromString("2016/05/12 18:00:00", hours(8)), at(2016y / May / 12, 10h));
}

// The service's clock has no daylight saving, whatever the phone's zone has.
TEST(SystemUtilServiceTimes, CountedOnTheServiceClockWhereThePhoneChangesItsClock) {
    // The phone's zone is New York for these checks, and the settings are empty.
    const testing::HostZone zone("America/New_York");
    testing::useSettings({});
    // 02:30 on the spring-forward day does not exist in New York; on the service's clock it does.
    EXPECT_EQ(SystemUtil::dateFromString("2016/03/13 02:30:00"), std::nullopt);
    // On the service clock 02:30 is 18:30 UTC on the previous day, eight hours earlier, even
    // though New York skips that wall time.
    EXPECT_EQ(SystemUtil::serviceDateFromString("2016/03/13 02:30:00"), at(2016y / March / 12, 18h, 30min));
    // An hour across either change is an hour.
    EXPECT_EQ(SystemUtil::getDiffer("2016/03/13 01:30:00", "2016/03/13 03:30:00"), 7200);
    EXPECT_EQ(SystemUtil::getDiffer("2016/11/06 00:30:00", "2016/11/06 02:30:00"), 7200);
}

TEST(SystemUtilWords, CompassWordsByHeading) {
    struct DirCase {
        long long degrees;
        const char* word;
    };
    // Headings fall into eight 45-degree sectors: 338 to 22 gives one word, 23 to 67 the next, and
    // so on up to 293 to 337. Values outside 0 to 359, such as 400, -10 and -300, all give the
    // word for the first sector.
    const DirCase cases[] = {
        {0, "正北"},   {22, "正北"},  {23, "东北"},  {67, "东北"},  {68, "正东"},  {112, "正东"},
        {113, "东南"}, {157, "东南"}, {158, "正南"}, {202, "正南"}, {203, "西南"}, {247, "西南"},
        {248, "正西"}, {292, "正西"}, {293, "西北"}, {337, "西北"}, {338, "正北"}, {359, "正北"},
        {400, "正北"}, {-10, "正北"}, {-300, "正北"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemUtil::getDir(c.degrees), c.word) << c.degrees;
}

TEST(SystemUtilWords, DurationsInDaysHoursAndMinutes) {
    struct DurationCase {
        long long seconds;
        const char* text;
    };
    // Days appear only from 86400 s up, and seconds under a full minute are dropped: 59 s shows
    // zero minutes, and 3725 s (1 h 2 min 5 s) shows 1 and 2. A negative count carries its sign
    // into each non-zero part.
    const DurationCase cases[] = {
        {0, "0时0分"},         {59, "0时0分"},          {60, "0时1分"},         {3600, "1时0分"},
        {3725, "1时2分"},      {86399, "23时59分"},     {86400, "1天0时0分"},   {90061, "1天1时1分"},
        {172800, "2天0时0分"}, {-3725, "-1时-2分"},     {-86400, "-1天0时0分"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemUtil::gettime(c.seconds), c.text) << c.seconds;
}

TEST(SystemUtilChecks, ValidatorsMatchTheWholeText) {
    struct CheckCase {
        const char* text;
        bool mobile;
        bool email;
    };
    // A mobile number needs exactly eleven digits and a prefix the checker knows: 138, 159 and 180
    // pass, 154 and 170 do not. Emails refuse a one-letter or six-letter ending and any blank, and
    // both checks must match the whole text, so a leading character fails.
    const CheckCase cases[] = {
        {"13812345678", true, false},       {"15912345678", true, false},  {"15412345678", false, false},
        {"18012345678", true, false},       {"17012345678", false, false}, {"1381234567", false, false},
        {"138123456789", false, false},     {"a13812345678", false, false},
        {"a.b@example.com", false, true},   {"user+tag@mail.example.cn", false, true},
        {"a@b.c", false, false},            {"a@b.museum", false, false}, {"a b@c.com", false, false},
        {"x a.b@example.com", false, false}, {"", false, false},
        // Long enough that a matcher reading a released copy of the text would go wrong.
        {"first.last.name+filter@mail.department.example.com", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemUtil::isValidateMobile(c.text), c.mobile) << c.text;
        EXPECT_EQ(SystemUtil::isValidateEmail(c.text), c.email) << c.text;
    }
}

TEST(SystemUtilChecks, DigestsAreUppercaseHex) {
    // The expected values are the standard MD5 and SHA-1 digests of these inputs, in capital hex.
    EXPECT_EQ(SystemUtil::md5("123456"), "E10ADC3949BA59ABBE56E057F20F883E");
    EXPECT_EQ(SystemUtil::sha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
}  // namespace tracker
