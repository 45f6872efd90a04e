#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReplayScreenFixture.h"
#include "platform/core/Secret.h"
#include "standin/TrackerService.h"

namespace tracker {
namespace {

// The stand-in's busiest device replays a whole day: the screen's own request, answered by the
// stand-in's answer builder through the scripted transport, so that the reading is what is
// measured and not the socket.
class ReplayBusyDayTest : public ReplayScreenFixture {
protected:
    // The busy day's body is made apart, as the server makes it off its loop, within its bound.
    support::Answer standinAnswer(const std::string& query) {
        auto reply = service.answer({"GET", "/gpsAPI.asmx/selReplayB", query, {}, ""});
        EXPECT_TRUE(reply.make);
        if (reply.make) reply.make(reply.body);
        EXPECT_LE(reply.body.size(), reply.bodyBound);
        return {reply.status, reply.contentType, reply.body};
    }

    standin::TrackerService service{platform::Secret(kWebKey), "http://tempuri.org/"};
};

TEST_F(ReplayBusyDayTest, TheWholeDayOfTheBusyBikeIsReadPointForPoint) {
    auto screen = openReplay<HistoryVC>(
        "今日回放", carWith({{Car::sn, "868120001000003"}, {Car::tName, "小电驴"}, {Car::model, "ZU02REDAR"},
                             {Car::nowtime, "2015/03/10 10:00:00"}}));
    const auto sent = http->requestsTo("selReplayB");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(http->answerPending("selReplayB", standinAnswer(sent.front().query)));
    loop->runUntilIdle();

    ASSERT_TRUE(screen->historyArr());
    const auto& points = *screen->historyArr();
    ASSERT_EQ(points.size(), 100000u);
    EXPECT_EQ(screen->state(), ReplayState::playing);
    EXPECT_EQ(points.front().get(Car::gpstime), "2015/03/10 00:00:00");
    EXPECT_DOUBLE_EQ(points.front().number(Car::latitude), 22.5378);
    EXPECT_DOUBLE_EQ(points.front().number(Car::longitude), 113.9348);
    // Round a block, 250 legs of a ten-thousandth of a degree a side: north, east, south, west.
    // The first side is a leg short: it ends a leg south of where it began.
    EXPECT_EQ(points.back().get(Car::gpstime), "2015/03/10 23:59:58");
    EXPECT_NEAR(points.back().number(Car::latitude), 22.5378 - 0.0001, 1e-6);
    EXPECT_NEAR(points.back().number(Car::longitude), 113.9348, 1e-6);
    // Each leg, about 11 metres, counts a hundredth of a kilometre.
    EXPECT_EQ(screen->tMileageStr(), "999.99公里");
}

}  // namespace
}  // namespace tracker
