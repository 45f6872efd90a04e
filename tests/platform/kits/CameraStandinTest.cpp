#include "platform/kits/CameraStandin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/RunLoop.h"
#include "samples/CodePicture.h"

namespace platform::kits {
namespace {

using ui::Rect;
using ui::Size;

// The centred square of 260 points a 320 x 568 preview reads, in the camera's swapped axes.
const Rect kCentred{154.0 / 568, 30.0 / 320, 260.0 / 568, 260.0 / 320};

TEST(CameraStandinTest, TheRegionFollowsTheAspectFilledPicture) {
    struct Case {
        const char* what;
        Size picture;
        Rect pixels;
    };
    const std::vector<Case> cases = {
        {"the preview's own size", {320, 568}, {30, 154, 260, 260}},
        {"twice as many pixels", {640, 1136}, {60, 308, 520, 520}},
        // Scaled by 568 / 500 to the preview's height, its sides cut off.
        {"a wide picture", {1000, 500}, {(30 + 408) / 1.136, 154 / 1.136, 260 / 1.136, 260 / 1.136}},
        {"no picture", {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect region = CameraStandin::regionOfInterest(c.picture, {320, 568}, kCentred);
        EXPECT_NEAR(region.x, c.pixels.x, 1e-9);
        EXPECT_NEAR(region.y, c.pixels.y, 1e-9);
        EXPECT_NEAR(region.width, c.pixels.width, 1e-9);
        EXPECT_NEAR(region.height, c.pixels.height, 1e-9);
    }
}

TEST(CameraStandinTest, OnlyARunningSessionReadsAndItsCallbackComesOnTheMainLoop) {
    auto loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    installMainLoop(loop);
    CameraStandin camera;
    using tracker::samples::CodePicture;
    const auto code = CodePicture::code(CodeType::QR, "868120009000001", 200, 200);
    ASSERT_TRUE(code);
    const auto picture = CodePicture::onCanvas(320, 568, {{*code, {60, 184, 200, 200}}});
    ASSERT_TRUE(picture);
    EXPECT_FALSE(camera.show(*picture));
    std::vector<std::string> delivered;
    camera.startRunning({{CodeType::QR}, kCentred, {320, 568}, [&](const std::vector<MetadataObject>& objects) {
                             for (const auto& object : objects) delivered.push_back(object.stringValue);
                         }});
    const auto read = camera.show(*picture);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 1u);
    EXPECT_TRUE(delivered.empty());
    loop->runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"868120009000001"}));
    camera.stopRunning();
    EXPECT_FALSE(camera.show(*picture));
    installMainLoop(nullptr);
}

}  // namespace
}  // namespace platform::kits
