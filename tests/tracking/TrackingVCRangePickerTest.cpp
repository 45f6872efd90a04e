/*
 * Checks the tracking screen's custom playback range. A picked date is measured against today,
 * taken from an internet time server's Date header, and a picked time span is checked for its
 * order and a 24-hour limit; three static text pattern checks are tested too. The fixture points
 * the time server setting at a local address whose answer it scripts, fixes the local zone, and
 * adds a picker view so each case can see whether pickerDone took it off.
 */
#include <gtest/gtest.h>

#include <string>

#include "TrackingVCFixture.h"
#include "platform/ui/Toast.h"
#include "util/SystemUtil.h"

namespace tracker::testing_tracking {
namespace {

// The screen's answer to a custom range's pickers, with the internet clock at 2015/03/01 10:00:00
// service time.
class TrackingVCRangePickerTest : public TrackingVCFixture {
protected:
    TrackingVCRangePickerTest() {
        platform::Settings values = platform::settings();
        values.set("time_server_url", "http://127.0.0.1:9/");
        platform::installSettings(std::move(values));
        SystemUtil::setLocalTimeZone("Asia/Shanghai");
        // 02:00 GMT read in the Shanghai zone, UTC+8, is 10:00 on 1 March 2015, so 2015-03-01 is
        // the last date taken.
        clockAt("Sun, 01 Mar 2015 02:00:00 GMT");
        platform::ui::Toast::clear();
        open();
        tracking->view()->addSubview(picker);
    }
    ~TrackingVCRangePickerTest() override {
        // nullopt puts the zone back so later tests do not inherit it.
        SystemUtil::setLocalTimeZone(std::nullopt);
        platform::ui::Toast::clear();
    }

    // An empty text: the time server answers without a date.
    void clockAt(const std::string& gmt) {
        support::Answer answer;
        answer.contentType = "text/html";
        if (!gmt.empty()) answer.headers.emplace_back("Date", gmt);
        http->respondAlways("127.0.0.1:9", answer);
    }
    static std::string toast() {
        auto shown = platform::ui::Toast::current();
        return shown ? shown->text() : std::string();
    }

    // A bare view; its superview tells whether pickerDone dismissed it.
    std::shared_ptr<platform::ui::View> picker = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::Button> dateBtn = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> timeBtn = std::make_shared<platform::ui::Button>();
};

TEST_F(TrackingVCRangePickerTest, ADateUpToTodayIsTakenALaterOneRefused) {
    struct Case {
        std::string result;
        std::string refusal;  // empty when the date is taken
    } cases[] = {
        {"2015-03-01 23:59:59", ""},
        {"2014-12-31 00:00:00", ""},
        {"2015-03-02 00:00:00", "选择回放的日期不能超过今天"},
        {"2016-01-01 00:00:00", "选择回放的日期不能超过今天"},
    };
    // true selects the date pick's handling, and false the time span's.
    tracking->setIsBtnYESorNO(true);
    tracking->setDateBtn(dateBtn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        platform::ui::Toast::clear();
        // Reset for each case, so a refusal shows as the old title left unchanged.
        dateBtn->setTitle("2015-02-01");
        tracking->view()->addSubview(picker);
        tracking->pickerDone(*picker, c.result);
        const bool taken = c.refusal.empty();
        EXPECT_EQ(toast(), c.refusal);
        // A taken pick keeps only its first ten characters, the date: 2015-03-01 23:59:59 is taken
        // as 2015-03-01, while 2015-03-02 00:00:00, one second later, is refused.
        EXPECT_EQ(dateBtn->currentTitle(), taken ? c.result.substr(0, 10) : "2015-02-01");
        EXPECT_EQ(picker->superview() == nullptr, taken);
        if (taken) {
            EXPECT_EQ(tracking->selectDateStr(), c.result.substr(0, 10));
        }
    }
    // Refusals leave the last taken date in place.
    EXPECT_EQ(tracking->selectDateStr(), "2014-12-31");
}

TEST_F(TrackingVCRangePickerTest, WithoutAnInternetDateOrADateButtonThePickIsTaken) {
    clockAt("");
    tracking->setIsBtnYESorNO(true);
    // With no date to compare against and no date button set, even a far-off date is taken without
    // a toast.
    tracking->pickerDone(*picker, "2099-12-31 00:00:00");
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(tracking->selectDateStr(), "2099-12-31");
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(TrackingVCRangePickerTest, ASpanIsTakenUnlessItEndsBeforeItStartsOrPassesMidnight) {
    struct Case {
        // Four digits of start and four of end, HHMMHHMM. An equal start and end is taken, 09:00
        // to 08:59 is refused, and 24:01 at either end breaks the 24-hour limit.
        std::string digits;
        std::string refusal;
        std::string shown;
    } cases[] = {
        {"08000800", "", "08:00-08:00"},
        {"00002359", "", "00:00-23:59"},
        {"09000859", "开始时间必须小于结束时间", ""},
        {"24010000", "时间不能超过24小时", ""},
        {"00002401", "时间不能超过24小时", ""},
    };
    tracking->setIsBtnYESorNO(false);
    tracking->setTimeBtn(timeBtn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        platform::ui::Toast::clear();
        timeBtn->setTitle("00:00-23:59");
        tracking->view()->addSubview(picker);
        tracking->pickerDone(*picker, c.digits);
        EXPECT_EQ(toast(), c.refusal);
        EXPECT_EQ(timeBtn->currentTitle(), c.refusal.empty() ? c.shown : "00:00-23:59");
        EXPECT_EQ(picker->superview() == nullptr, c.refusal.empty());
    }
    // Refusals leave the last taken span in place.
    EXPECT_EQ(tracking->showTimeStr(), "00:00-23:59");
}

TEST(TrackingVCPatternTest, WholeTextsMatchTheirPatterns) {
    struct Case {
        std::string text;
        bool mobile;
        bool email;
        bool digits;
    } cases[] = {
        {"13800138000", true, false, true},
        {"1380013800", false, false, true},   // ten digits: no mobile, and too long for a fixed line
        {"138001380001", false, false, true},
        {"23800138000", false, false, true},
        {"87654321", true, false, true},      // a fixed line without its area code
        {"7654321", true, false, true},
        {"010-87654321", true, false, false},
        {"0755-8765432", true, false, false},
        {"026-87654321", false, false, false},  // no such area code
        {"0755-876543", false, false, false},
        {"", false, false, true},
        {"12a", false, false, false},
        {"user.name+tag@example.com", false, true, false},
        {"a@b.museum", false, false, false},
        {"a@b", false, false, false},
        {"mail me: a@b.cn", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // As the table shows, each check wants the whole text, the empty text counts as digits,
        // and a number with a dash can pass as mobile while failing the digit check.
        EXPECT_EQ(TrackingVC::isValidateMobile(c.text), c.mobile);
        EXPECT_EQ(TrackingVC::isValidateEmail(c.text), c.email);
        EXPECT_EQ(TrackingVC::isValidateMumber(c.text), c.digits);
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
