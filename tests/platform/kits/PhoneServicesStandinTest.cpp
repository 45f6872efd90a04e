#include "platform/kits/PhoneServicesStandin.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"
#include "support/TempFolder.h"

namespace platform::kits {
namespace {

class PhoneServicesStandinTest : public ::testing::Test {
protected:
    PhoneServicesStandinTest() {
        auto info = std::make_shared<FixedDeviceInfo>();
        info->home = home.string();
        installDeviceInfo(info);
        installMainLoop(loop);
    }
    ~PhoneServicesStandinTest() override {
        installDeviceInfo(nullptr);
        installMainLoop(nullptr);
    }

    // Whether the album took the picture, as its completion tells.
    std::optional<bool> save(const ui::Image& picture) {
        std::optional<bool> outcome;
        services.saveImageToPhotosAlbum(picture, [&](bool saved) { outcome = saved; });
        EXPECT_FALSE(outcome) << "the completion comes on the main loop";
        loop->runUntilIdle();
        return outcome;
    }

    const support::TempFolder scratch;
    const std::filesystem::path& home = scratch.path();
    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    PhoneServicesStandin services;
};

TEST_F(PhoneServicesStandinTest, ThePhotoAlbumKeepsEachSavedPictureAsAPngOfItsOwn) {
    const auto red = *ui::Image::filled(4, 3, ui::Color::rgb(1, 0, 0));
    EXPECT_EQ(save(red), true);
    EXPECT_EQ(save(red), true);
    const auto second = ui::Image::fromFile(home / "Album" / "IMG_2.png");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixelWidth(), 4);
    EXPECT_EQ(second->pixel(1, 1), ui::Color::rgb(1, 0, 0));
    EXPECT_TRUE(std::filesystem::exists(home / "Album" / "IMG_1.png"));
}

TEST_F(PhoneServicesStandinTest, AnAlbumThatCannotBeWrittenReportsAFailedSave) {
    std::ofstream(home / "Album") << "a file where the album would be";
    EXPECT_EQ(save(*ui::Image::filled(2, 2, ui::Color::black())), false);
}

// A link left in the album, even one leading nowhere, is no free name: nothing is written
// through it.
TEST_F(PhoneServicesStandinTest, APictureIsNeverSavedThroughALinkInTheAlbum) {
    std::filesystem::create_directories(home / "Album");
    std::filesystem::create_symlink(home / "outside.png", home / "Album" / "IMG_1.png");
    EXPECT_EQ(save(*ui::Image::filled(2, 2, ui::Color::black())), true);
    EXPECT_FALSE(std::filesystem::exists(home / "outside.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(home / "Album" / "IMG_1.png"));
    EXPECT_TRUE(ui::Image::fromFile(home / "Album" / "IMG_2.png"));
}

// A disk that fills up while the picture is written: the save fails and leaves nothing behind.
TEST_F(PhoneServicesStandinTest, AFailedSaveLeavesNoPartOfThePictureInTheAlbum) {
    std::filesystem::create_directories(home / "Album");
    const auto picture = *ui::Image::filled(64, 64, ui::Color::rgb(0.3, 0.6, 0.9));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 16;  // a write past 16 bytes fails as on a full disk
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto saved = save(picture);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(saved, false);
    EXPECT_TRUE(std::filesystem::is_empty(home / "Album"));
}

TEST_F(PhoneServicesStandinTest, AVideoIsLoggedAndEndsSomeSecondsLaterOnTheMainLoop) {
    LogCapture log;
    int ended = 0;
    services.playVideo("resources/03D.mp4", [&ended] { ++ended; });
    EXPECT_EQ(log.lines(), std::vector<std::string>{"phone: play video resources/03D.mp4"});
    loop->advance(std::chrono::seconds(PhoneServicesStandin::kVideoSeconds - 1));
    EXPECT_EQ(ended, 0);
    loop->advance(std::chrono::seconds(1));
    EXPECT_EQ(ended, 1);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "phone: video ended resources/03D.mp4");
}

}  // namespace
}  // namespace platform::kits
