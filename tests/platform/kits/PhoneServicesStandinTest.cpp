#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneServicesStandin.h"

namespace platform::kits {
namespace {

TEST(PhoneServicesStandinTest, AVideoIsLoggedAndEndsSomeSecondsLaterOnTheMainLoop) {
    auto clock = std::make_shared<ManualClock>();
    auto loop = std::make_shared<RunLoop>(clock);
    installMainLoop(loop);
    LogCapture log;
    PhoneServicesStandin phone;
    int ended = 0;
    phone.playVideo("resources/03D.mp4", [&ended] { ++ended; });
    EXPECT_EQ(log.lines(), std::vector<std::string>{"phone: play video resources/03D.mp4"});
    loop->advance(std::chrono::seconds(PhoneServicesStandin::kVideoSeconds - 1));
    EXPECT_EQ(ended, 0);
    loop->advance(std::chrono::seconds(1));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(log.lines().back(), "phone: video ended resources/03D.mp4");
    installMainLoop(nullptr);
}

}  // namespace
}  // namespace platform::kits
