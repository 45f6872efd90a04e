/*
 * Tests ReplayRange's dates and texts: preset days counted back from a device's nowtime, or from a
 * time server's Date header when nowtime does not parse, today on that server's clock, whole-day
 * and custom ranges, span checks and day numbers. The fixture points time_server_url at a local
 * address that ScriptedHttp answers and sets the local zone to Asia/Shanghai. Its destructor
 * clears the zone, the transport and the settings so that no later test inherits them.
 */
#include "shared/ReplayRange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/HostZone.h"
#include "support/ScriptedHttp.h"
#include "support/ServiceFixtures.h"
#include "util/SystemUtil.h"

namespace tracker {
namespace {

class ReplayRangeTest : public ::testing::Test {
protected:
    ReplayRangeTest() {
        testing::useSettings({{"time_server_url", "http://127.0.0.1:9/"}});
        SystemUtil::setLocalTimeZone("Asia/Shanghai");
    }
    ~ReplayRangeTest() override {
        SystemUtil::setLocalTimeZone(std::nullopt);
        platform::net::installHttp(nullptr);
        platform::installSettings(platform::Settings());
    }
    // The time source answers this GMT time; none when empty.
    void clockAt(const std::string& gmt) {
        support::Answer answer;
        answer.contentType = "text/html";
        // Without a Date header the clock is unknown, and every fallback to it gives nullopt.
        if (!gmt.empty()) answer.headers.emplace_back("Date", gmt);
        http->respondAlways("127.0.0.1:9", answer);
    }
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
};

TEST_F(ReplayRangeTest, PresetDaysCountBackFromTheDevicesTimeElseFromTheClock) {
    clockAt("Sun, 01 Mar 2015 02:00:00 GMT");
    struct Case {
        std::string nowtime;
        int daysBack;
        std::string date;
    };
    // One day back from 2016/03/01 lands on the leap day 02/29, and two back from 2015/01/01
    // crosses into 2014/12/30. The empty nowtime and the dash-formatted one both fall back to the
    // clock, where 02:00 GMT is 2015/03/01 in Shanghai.
    for (const Case& c : {Case{"2015/03/01 10:00:00", 0, "2015/03/01"}, Case{"2015/03/01 10:00:00", 1, "2015/02/28"},
                          Case{"2015/03/01 10:00:00", 2, "2015/02/27"}, Case{"2016/03/01 00:10:00", 1, "2016/02/29"},
                          Case{"2015/01/01 23:59:59", 2, "2014/12/30"}, Case{"", 0, "2015/03/01"},
                          Case{"2015-02-10 10:00", 1, "2015/02/28"}}) {
        EXPECT_EQ(ReplayRange::presetDate(c.nowtime, c.daysBack), c.date) << c.nowtime << " -" << c.daysBack;
    }
    // With no clock, only a readable nowtime still gives a date.
    clockAt("");
    EXPECT_EQ(ReplayRange::presetDate("", 0), std::nullopt);
    EXPECT_EQ(ReplayRange::presetDate("2015/03/01 10:00:00", 1), "2015/02/28");
}

// Days are counted on the service's clock, whatever the phone's clock does around its changes.
TEST_F(ReplayRangeTest, PresetDaysAreCalendarDaysOfTheServiceWhereThePhoneChangesItsClock) {
    clockAt("Sun, 01 Mar 2015 02:00:00 GMT");
    struct Case {
        const char* zone;
        const char* nowtime;
        int daysBack;
        const char* date;
    };
    // HostZone sets the phone's zone for one case. Counting by calendar date keeps New York's 23-
    // and 25-hour days and Berlin's changes from skipping or repeating a date.
    const Case cases[] = {
        {"America/New_York", "2016/03/14 00:30:00", 1, "2016/03/13"},  // after a 23-hour day
        {"America/New_York", "2016/03/14 00:30:00", 2, "2016/03/12"},
        {"America/New_York", "2016/11/06 23:30:00", 1, "2016/11/05"},  // at the end of a 25-hour day
        {"America/New_York", "2016/03/13 02:30:00", 0, "2016/03/13"},  // in the phone's spring-forward gap
        {"Europe/Berlin", "2016/03/28 00:30:00", 1, "2016/03/27"},
        {"Europe/Berlin", "2016/03/27 02:30:00", 1, "2016/03/26"},
        {"Europe/Berlin", "2016/10/30 23:30:00", 1, "2016/10/29"},
    };
    for (const auto& c : cases) {
        const testing::HostZone zone(c.zone);
        EXPECT_EQ(ReplayRange::presetDate(c.nowtime, c.daysBack), c.date) << c.zone << " " << c.nowtime << " -" << c.daysBack;
    }
}

TEST_F(ReplayRangeTest, TodayIsTheServicesWallDateWithTheEightHoursCountedOnce) {
    // 15:30 GMT plus eight hours stays on 03-01. Adding them a second time would give 07:30 on
    // 03-02, so this case separates the two.
    clockAt("Sun, 01 Mar 2015 15:30:00 GMT");
    EXPECT_EQ(ReplayRange::clockToday(), "2015-03-01");  // 23:30 there
    clockAt("Sun, 01 Mar 2015 16:30:00 GMT");
    EXPECT_EQ(ReplayRange::clockToday(), "2015-03-02");  // 00:30 there
    clockAt("");
    EXPECT_EQ(ReplayRange::clockToday(), std::nullopt);
}

TEST(ReplayRangeTexts, RangesSpansAndDayNumbers) {
    const auto day = ReplayRange::wholeDay("2015/02/28", false);
    EXPECT_EQ(day.timestart, "2015/02/28 00:00:00");
    EXPECT_EQ(day.timeend, "2015/02/28 23:59:59");
    EXPECT_EQ(day.label, "2015/02/28   00:00-23:59");
    EXPECT_EQ(ReplayRange::wholeDay("2015/03/01", true).label, "2015-03-01   00:00-23:59");
    // A custom span keeps the given date but writes it with slashes, and its end minute runs to
    // the 59th second, so 08:00-08:00 covers one minute.
    const auto custom = ReplayRange::custom("2015-03-01", "08:00-08:00");
    EXPECT_EQ(custom.timestart, "2015/03/01 08:00:00");
    EXPECT_EQ(custom.timeend, "2015/03/01 08:00:59");
    EXPECT_EQ(custom.label, "2015-03-01   08:00-08:00");

    using Check = ReplayRange::SpanCheck;
    // checkSpan reads eight digits as start and end HHMM: 0900 to 0859 ends before it starts, 2401
    // is past 24 hours, and equal start and end pass.
    for (const auto& [digits, check] : {std::pair{"08000800", Check::passes}, std::pair{"09000859", Check::startAfterEnd},
                                        std::pair{"00002359", Check::passes}, std::pair{"24010000", Check::over24Hours}}) {
        EXPECT_EQ(ReplayRange::checkSpan(digits), check) << digits;
    }
    // spanText only inserts the colons and the dash, so it writes 09:30-08:45 even though that
    // span starts after it ends.
    EXPECT_EQ(ReplayRange::spanText("09300845"), "09:30-08:45");
    EXPECT_EQ(ReplayRange::dayNumber("2015-03-01 00:00:00"), 20150301);
    // dayNumber takes only the dash form; empty text and the slash form both give 0.
    EXPECT_EQ(ReplayRange::dayNumber(""), 0);
    EXPECT_EQ(ReplayRange::dayNumber("2015/03/01"), 0);
}

}  // namespace
}  // namespace tracker
