#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"
#include "platform/ui/Image.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// The device list as a person uses it: the program of this build run with a piped script, against
// the stand-in service of this test, with a configuration folder of its own.
class DeviceListAgainstStandinServiceTest : public StandinServiceFixture {};

TEST_F(DeviceListAgainstStandinServiceTest, ShowsTheDemoFleetThenRefreshesAndLoadsMore) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "show\n"
                                      "pull\n"
                                      "wait 4\n"
                                      "more\n"
                                      "wait 4\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;

    // More than five devices: the login opens the list, one row per device with its icon. The
    // answers to the tap's requests are in before its changes are told.
    const std::string login = after(transcript, "tap 登录45.png");
    EXPECT_NE(login.find("[LogonVC > HomeVC]"), std::string::npos) << transcript;
    EXPECT_NE(login.find("banner (info): 列表加载成功"), std::string::npos) << transcript;
    const std::string rows = after(transcript, "show");
    // Seven rows fill the list's part of the screen; the eighth device waits below them.
    EXPECT_NE(rows.find("row 0.6:"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("row 0.7:"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image greenRightCar@2x.png> | 奥迪A6 | 广东省深圳市南山区科技园"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image 1h.png> | 货车一号 | 潜伏未定位"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image grayRightCar@2x.png> | 旧车 | 设备已过期"), std::string::npos) << rows;

    // The pull's request goes two seconds later and its answer replaces the list.
    const std::string pull = after(transcript, "pull");
    EXPECT_EQ(pull.find("banner"), std::string::npos) << pull;
    EXPECT_NE(after(transcript, "wait 4").find("banner (info): 列表加载成功"), std::string::npos) << transcript;

    // Loading more finds no further device.
    const auto more = transcript.find("> more\n");
    ASSERT_NE(more, std::string::npos);
    EXPECT_NE(transcript.find("banner (info): 已显示全部设备", more), std::string::npos) << transcript;
}

TEST_F(DeviceListAgainstStandinServiceTest, SnapWritesThePictureOfTheListAtThePhonesScale) {
    const support::TempFolder scratch;
    const auto file = scratch / "list.png";
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\nsnap " + file.string() + "\n");
    const auto picture = platform::ui::Image::fromFile(file);
    ASSERT_TRUE(picture) << run.output;
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 1136);
    EXPECT_NE(run.output.find(file.string() + ": 640 x 1136 pixels"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tracker::testing
