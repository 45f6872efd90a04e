#include <gtest/gtest.h>

#include "StandinAppFixture.h"
#include "app/CustomTabBar.h"
#include "platform/ui/UiDriver.h"
#include "service/form/GpsApiClient.h"
#include "tracking/OtherTrackVC.h"

namespace tracker::testing {
namespace {

constexpr const char* kBikeSn = "868120002000001";

class TrackingTabAgainstStandinServiceTest : public StandinAppFixture {};

TEST_F(TrackingTabAgainstStandinServiceTest, TheElectricBikeRidesOnWithLessRangeEachAnswer) {
    platform::ui::UiDriver driver;
    ASSERT_TRUE(driver.typeText(delegate->logonVC()->userNameTF(), "ebike"));
    ASSERT_TRUE(driver.typeText(delegate->logonVC()->passwordTF(), "ebike123"));
    ASSERT_TRUE(driver.tap(driver.findByImage("登录45.png")));
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<CustomTabBar>(top()) != nullptr; })) << bannerText();
    // at(0) throws if the tab bar has no controllers; a first tab of another type gives null,
    // caught by the next assertion.
    auto tab = std::dynamic_pointer_cast<OtherTrackVC>(std::dynamic_pointer_cast<CustomTabBar>(top())->viewControllers().at(0));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(runUntil([&] { return tab->runview()->power()->text().starts_with("已行驶"); }));
    // The count of at least two is over every recorded request, not only the live-position ones
    // counted below.
    ASSERT_TRUE(runUntil([&] { return server.requests().size() >= 2 && tab->car()->get(Car::mil) == "26.2公里"; }));
    EXPECT_EQ(tab->runview()->power()->text(), "已行驶26.2公里，续航里程约41.8公里");
    EXPECT_EQ(tab->carcell()->speedLab()->text(), "速度:18公里/小时");
    EXPECT_TRUE(tab->carcell()->carImg()->isAnimating());

    // The bytes on the wire: the form query in name order, one at load and one at the appearance.
    std::vector<standin::ReceivedRequest> live;
    for (const auto& request : server.requests()) {
        if (request.path.find("/gpsAPI.asmx/selTerGZ") != std::string::npos) live.push_back(request);
    }
    ASSERT_EQ(live.size(), 2u);
    for (const auto& request : live) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.query, "jm=" + GpsApiClient::jmWithFields({kBikeSn}) + "&sn=" + kBikeSn);
    }
}

}  // namespace
}  // namespace tracker::testing
