#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "replay/ReplayFigures.h"

namespace tracker {
namespace {

using Rules = ReplayFigures::Rules;

struct Fix {
    std::string spe;
    std::string lat;
    std::string lon;
    std::string gpstime = "2015/03/01 08:00:12";
};

std::vector<Car> trackOf(const std::vector<Fix>& fixes) {
    std::vector<Car> track;
    for (const auto& fix : fixes) {
        Car& car = track.emplace_back();
        car.set(Car::spe, fix.spe);
        car.set(Car::latitude, fix.lat);
        car.set(Car::longitude, fix.lon);
        car.set(Car::gpstime, fix.gpstime);
    }
    return track;
}

TEST(ReplayFiguresTest, MaximumSpeedAndMeanComeFromTheMovingSpeeds) {
    // 0, 30, 45, 0 over 12.34 km: the maximum 45, the mean of 30 and 45 is 37.5, read 37, and
    // 12 / 37 is written 0.32: 19 minutes.
    auto track = trackOf({{"0", "30", "120"}, {"30", "30.05", "120"}, {"45", "30.1", "120"}, {"0", "30.1108", "120"}});
    const auto figures = ReplayFigures::of(track, Rules::lurk);
    EXPECT_EQ(figures.maxSpeedText, "45km/h");
    EXPECT_EQ(figures.mileageText, "12.34公里");
    EXPECT_EQ(figures.drivingTimeText, "19分钟");

    // Integer values decide; of equal ones the last in track order is shown.
    const auto ties = ReplayFigures::of(trackOf({{"45.2", "", ""}, {"9", "", ""}, {"45.9", "", ""}, {"44.99", "", ""}}),
                                        Rules::lurk);
    EXPECT_EQ(ties.maxSpeedText, "45.9km/h");
}

// Speeds no device sends: the figures are still numbers, and the card still says something.
TEST(ReplayFiguresTest, HostileSpeedsGiveFiguresNotUndefinedConversions) {
    struct Case {
        const char* first;
        const char* second;
        const char* maxSpeed;
        const char* driving;
    } cases[] = {
        {"99999999999999999999", "30", "99999999999999999999km/h", "0分钟"},
        {"99999999999999999999", "99999999999999999999", "99999999999999999999km/h", "0分钟"},
        {"1e999", "30", "30km/h", "0分钟"},
        {"-1e999", "30", "30km/h", "0分钟"},
        {"1e999", "-1e999", "1e999km/h", "0分钟"},  // the speeds add up to no number
        {"nan", "30", "30km/h", "19分钟"},
        {"-inf", "30", "30km/h", "19分钟"},
        {"-30", "30", "30km/h", "0分钟"},
        {"", "30", "30km/h", "19分钟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + ", " + c.second);
        // 5.56 km between the two fixes: a leg each screen counts.
        const auto track = trackOf({{c.first, "30", "120"}, {c.second, "30.05", "120"}});
        for (const auto rules : {Rules::list, Rules::lurk}) {
            const auto figures = ReplayFigures::of(track, rules);
            EXPECT_EQ(figures.maxSpeedText, c.maxSpeed);
            EXPECT_EQ(figures.drivingTimeText, c.driving);
        }
    }
    // A span too long to count in hours is held.
    EXPECT_EQ(ReplayFigures::drivingText(ReplayFigures::drivingSpan(std::numeric_limits<long long>::max(), 1)),
              "100000000时0分");
}

TEST(ReplayFiguresTest, DrivingTimeIsReadOffTheQuotientWithTwoDecimals) {
    struct Case {
        long long km;
        long long speed;
        const char* text;
    } cases[] = {{12, 37, "19分钟"}, {50, 20, "2时30分"}, {1, 100, "0分钟"}, {101, 100, "1时0分"},
                 {17, 100, "10分钟"}, {99, 100, "59分钟"}, {5, 0, "0分钟"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReplayFigures::drivingText(ReplayFigures::drivingSpan(c.km, c.speed)), c.text) << c.km << "/" << c.speed;
    }
}

TEST(ReplayFiguresTest, LegsRoundToHundredthsAndTheListScreenDropsJumps) {
    EXPECT_EQ(ReplayFigures::legHundredths(30, 120, 30.01, 120), 111u);
    EXPECT_EQ(ReplayFigures::legHundredths(30, 120, 30.0539, 120), 600u);
    EXPECT_EQ(ReplayFigures::legHundredths(30, 120, 30.054, 120), 601u);
    EXPECT_EQ(ReplayFigures::legHundredths(30, 120, 30, 120), 0u);
    // Antipodes: the root reaches 1 and must not leave asin's range.
    EXPECT_NEAR(ReplayFigures::legHundredths(90, 0, -90, 0), 2003750.0, 2.0);

    // Legs of 6.00 then 6.01 km then 1.11 km, with a point without a fix in between.
    auto track = trackOf({{"30", "30", "120"},
                          {"30", "30.0539", "120"},
                          {"30", "30.1079", "120"},
                          {"30", "abc", "120"},
                          {"30", "30.1179", "120"}});
    const auto list = ReplayFigures::of(track, Rules::list);
    EXPECT_EQ(list.mileageText, "7.11公里");
    EXPECT_EQ(list.runningHundredths, (std::vector<std::uint32_t>{0, 600, 600, 600, 711}));
    EXPECT_EQ(list.lastFix, (std::vector<std::int32_t>{0, 1, 2, 2, 4}));
    const auto lurk = ReplayFigures::of(track, Rules::lurk);
    EXPECT_EQ(lurk.mileageText, "13.12公里");
    EXPECT_TRUE(lurk.runningHundredths.empty());

    EXPECT_EQ(ReplayFigures::kilometres(0), "0");
    EXPECT_EQ(ReplayFigures::kilometres(600), "6");
    EXPECT_EQ(ReplayFigures::kilometres(5030), "50.3");
    EXPECT_EQ(ReplayFigures::kilometresTwoDecimals(5), "0.05");
}

TEST(ReplayFiguresTest, StopTimeIsTheSpanLessTheDrivingTime) {
    // S = 90 (08:00:12 to 09:30:55); the driving times leave W.
    struct Case {
        long long drivingMinutes;
        const char* text;
    } cases[] = {{90, "0分钟"}, {89, "1分钟"}, {31, "59分钟"}, {30, "1时0分"}, {29, "1时1分"}, {20, "1时10分"}, {120, "0分钟"}};
    for (const auto& c : cases) EXPECT_EQ(ReplayFigures::stopText(90 - c.drivingMinutes), c.text) << c.drivingMinutes;

    EXPECT_EQ(ReplayFigures::minuteOfDay("2015/03/01 09:30:55"), 570);
    EXPECT_EQ(ReplayFigures::minuteOfDay("2015/03/01"), std::nullopt);
    EXPECT_EQ(ReplayFigures::minuteOfDay("2015/03/01 9"), std::nullopt);

    // A whole track: 17 km at 50 km/h is written 0.34 h, 20 minutes; W = 70.
    auto track = trackOf({{"50", "30", "120", "2015/03/01 08:00:12"},
                          {"50", "30.0539", "120", "2015/03/01 08:30:00"},
                          {"50", "30.1078", "120", "2015/03/01 08:50:00"},
                          {"0", "30.1527", "120", "2015/03/01 09:30:55"}});
    auto figures = ReplayFigures::of(track, Rules::list);
    EXPECT_EQ(figures.mileageText, "17公里");
    EXPECT_EQ(figures.drivingTimeText, "20分钟");
    EXPECT_EQ(figures.stopTimeText, "1时10分");

    // Reversed times, and a last time without a time of day.
    std::swap(track.front(), track.back());
    EXPECT_EQ(ReplayFigures::of(track, Rules::lurk).stopTimeText, "0分钟");
    track.back().set(Car::gpstime, "2015/03/01");
    std::swap(track.front(), track.back());
    EXPECT_EQ(ReplayFigures::of(track, Rules::lurk).stopTimeText, "0分钟");
}

TEST(ReplayFiguresTest, AParkedDeviceAndShortTracksReadZero) {
    // Every leg a jump: no mileage, so the list screen shows no stop; the lurk screen counts it.
    auto jumps = trackOf({{"0", "30", "120", "2015/03/01 08:00:00"}, {"0", "31", "120", "2015/03/01 09:00:00"}});
    const auto list = ReplayFigures::of(jumps, Rules::list);
    EXPECT_EQ(list.mileageText, "0公里");
    EXPECT_EQ(list.stopTimeText, "0分钟");
    EXPECT_EQ(ReplayFigures::of(jumps, Rules::lurk).stopTimeText, "1时0分");

    for (const auto& track : {trackOf({}), trackOf({{"0", "30", "120"}})}) {
        const auto figures = ReplayFigures::of(track, Rules::list);
        EXPECT_EQ(figures.maxSpeedText, "0km/h");
        EXPECT_EQ(figures.mileageText, "0公里");
        EXPECT_EQ(figures.drivingTimeText, "0分钟");
        EXPECT_EQ(figures.stopTimeText, "0分钟");
    }
}

}  // namespace
}  // namespace tracker
