#include <gtest/gtest.h>

#include <algorithm>

#include "StandinAppFixture.h"
#include "platform/ui/UiDriver.h"
#include "service/form/GpsApiClient.h"
#include "tracking/TrackingVC.h"

namespace tracker::testing {
namespace {

constexpr const char* kSoloSn = "868120003000001";

class TrackingAgainstStandinServiceTest : public StandinAppFixture {
protected:
    // Uses EXPECT rather than ASSERT so that a failed step still returns; the cast then gives
    // null, which the caller asserts on.
    std::shared_ptr<TrackingVC> logInAsSolo() {
        platform::ui::UiDriver driver;
        EXPECT_TRUE(driver.typeText(delegate->logonVC()->userNameTF(), "solo"));
        EXPECT_TRUE(driver.typeText(delegate->logonVC()->passwordTF(), "secret2"));
        EXPECT_TRUE(driver.tap(driver.findByImage("登录45.png")));
        EXPECT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<TrackingVC>(top()) != nullptr; })) << bannerText();
        return std::dynamic_pointer_cast<TrackingVC>(top());
    }
    // Requests whose path holds the given text, copied in the order the server recorded them.
    std::vector<standin::ReceivedRequest> received(std::string_view path) const {
        std::vector<standin::ReceivedRequest> out;
        for (auto& request : server.requests()) {
            if (request.path.find(path) != std::string::npos) out.push_back(request);
        }
        return out;
    }
};

TEST_F(TrackingAgainstStandinServiceTest, TheOneCarAccountFollowsItsCarOnTheMap) {
    auto tracking = logInAsSolo();
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->title(), "单车追踪");
    ASSERT_TRUE(runUntil([&] { return tracking->calloutMapAnnotation() != nullptr; })) << bannerText();
    const auto first = tracking->pointAnnotation()->coordinate();
    EXPECT_NEAR(first.latitude, 22.5389, 0.01);

    // The bytes on the wire: the form query in name order, the SOAP body in the sender's order.
    const auto live = received("/gpsAPI.asmx/selTerGZ");
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live.front().query, "jm=" + GpsApiClient::jmWithFields({kSoloSn}) + "&sn=" + kSoloSn);
    const auto all = server.requests();
    // The first POST of the run is taken as the road request.
    const auto road = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(road, all.end());
    EXPECT_NE(road->body.find(std::string("<AppIsroad_all xmlns=\"http://tempuri.org/\"><sn>") + kSoloSn + "</sn><jm>" +
                              GpsApiClient::jmWithFields({kSoloSn}) + "</jm></AppIsroad_all>"),
              std::string::npos)
        << road->body;

    // The next answer has it a few metres on, with a fix of this day.
    tracking->getInfoDataServer();
    // Only a latitude greater than the first passes, so an answer that repeats the old point keeps
    // runUntil waiting.
    ASSERT_TRUE(runUntil([&] { return tracking->pointAnnotation()->coordinate().latitude > first.latitude; }));
    EXPECT_NE(tracking->car()->get(Car::gpstime), "2015/06/01 08:00:00");
    EXPECT_NE(bannerText(), "加载失败，网络通讯异常");
}

}  // namespace
}  // namespace tracker::testing
