#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "standin/ReplayTrack.h"

namespace tracker::standin {
namespace {

// The texts of every <tag> of the answer, in order.
std::vector<std::string> texts(const std::string& answer, const std::string& tag) {
    std::vector<std::string> out;
    const std::string open = "<" + tag + ">";
    for (auto at = answer.find(open); at != std::string::npos; at = answer.find(open, at + 1)) {
        const auto from = at + open.size();
        out.push_back(answer.substr(from, answer.find('<', from) - from));
    }
    return out;
}

// The replay's stop rule: reported over 15 minutes after its fix, and the next fix over 5
// minutes later.
int stops(const std::string& answer) {
    const auto fixed = texts(answer, "gpstime");
    const auto reported = texts(answer, "nowtime");
    int count = 0;
    for (std::size_t i = 0; i + 1 < fixed.size(); ++i) {
        const auto at = *ReplayTrack::parseTime(fixed[i]);
        if (*ReplayTrack::parseTime(reported[i]) - at > 900 && *ReplayTrack::parseTime(fixed[i + 1]) - at > 300) ++count;
    }
    return count;
}

TEST(StandinReplayTrackTest, EachFixIsReportedAtItsOwnTimeSoTheRideHasItsOneStop) {
    const std::time_t day = *ReplayTrack::parseTime("2015/03/10 00:00:00");
    for (const std::time_t span : {std::time_t{90 * 60}, std::time_t{86399}}) {
        SCOPED_TRACE(span);
        std::string answer;
        ReplayTrack::writeItems(answer, ReplayTrack::Origin{22.5, 113.9, "x"}, day, day + span);
        const auto reported = texts(answer, "nowtime");
        ASSERT_EQ(reported.size(), 10u);
        EXPECT_NE(reported.front(), reported.back()) << "each point carries its own time";
        EXPECT_EQ(stops(answer), 1);
    }
}

// Only a moment of the calendar written in the service's form is a time: no day that does not
// exist, no field written short, nothing after it.
TEST(StandinReplayTrackTest, OnlyAMomentOfTheCalendarIsATime) {
    EXPECT_EQ(ReplayTrack::parseTime("2016/02/29 23:59:59"), 1456790399);
    for (const char* text : {"2015/02/29 00:00:00", "2015/02/30 00:00:00", "2015/13/01 00:00:00", "2015/00/10 00:00:00",
                             "2015/03/10 24:00:00", "2015/ 3/10 00:00:00", "+015/03/10 00:00:00", "15/03/10 00:00:00",
                             "2015-03-10 00:00:00", "2015/03/10 00:00:00x"}) {
        EXPECT_EQ(ReplayTrack::parseTime(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tracker::standin
