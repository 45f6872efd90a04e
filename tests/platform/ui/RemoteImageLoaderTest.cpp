/*
 * Checks the cache of the shared RemoteImageLoader. It keeps recent pictures up to kKeptBytes of
 * pixels, and beyond that keeps only pictures a caller still holds. The fixture installs a
 * manual-clock run loop and a scripted HTTP that answers each address with a PNG and counts the
 * requests to it; it clears the shared loader at both ends so no test sees another's cache. load
 * runs the loop until idle, so each call has completed on return; a fetch count still at one after
 * another load means the picture came from the cache.
 */
#include "platform/ui/RemoteImageLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/RunLoop.h"
#include "support/ScriptedHttp.h"

namespace platform::ui {
namespace {

// Pictures answered at once, each address counting its fetches.
class RemoteImageLoaderTest : public ::testing::Test {
protected:
    RemoteImageLoaderTest() {
        installMainLoop(loop);
        RemoteImageLoader::shared().clear();
    }
    ~RemoteImageLoaderTest() override {
        RemoteImageLoader::shared().clear();
        net::installHttp(nullptr);
    }

    // An address whose square picture takes `bytes` of pixels or a little more.
    std::string serve(const std::string& name, std::size_t bytes) {
        // At 4 bytes a pixel, the side is ceil(sqrt(bytes / 4)); for 4096 bytes that is 32, and 32
        // x 32 x 4 is exactly 4096.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bytes) / 4)));
        const std::string url = "http://127.0.0.1:8080/" + name + ".png";
        http->respondAlways(url, {200, "image/png", *Image::filled(side, side, Color::black())->pngData()});
        return url;
    }
    std::optional<Image> load(const std::string& url) {
        std::optional<Image> picture;
        RemoteImageLoader::shared().load(url, [&](std::optional<Image> p) { picture = std::move(p); });
        loop->runUntilIdle();
        return picture;
    }
    std::size_t fetches(const std::string& url) const { return http->requestsTo(url).size(); }

    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
};

TEST_F(RemoteImageLoaderTest, KeepsTheLatestPicturesUpToItsBoundAndWhatAScreenStillShows) {
    // A little over a quarter of the bound: three such pictures fit under it, but four do not.
    constexpr auto kQuarter = RemoteImageLoader::kKeptBytes / 4 + 4096;
    const auto shown = serve("shown", kQuarter);
    // Holding the picture stands for a screen still showing it.
    auto onScreen = load(shown);
    ASSERT_TRUE(onScreen);
    std::vector<std::string> visited;
    for (const char* name : {"a", "b", "c", "d"}) {
        visited.push_back(serve(name, kQuarter));
        ASSERT_TRUE(load(visited.back())) << name;
    }
    // Five quarters were loaded: the two oldest no longer fit, but one of them is still shown.
    for (const auto& url : visited) ASSERT_EQ(fetches(url), 1u) << url;
    EXPECT_TRUE(load(shown));
    EXPECT_EQ(fetches(shown), 1u);
    EXPECT_TRUE(load(visited.back()));
    EXPECT_EQ(fetches(visited.back()), 1u);
    // a, the oldest of the four, fell past the bound with no holder, so it is fetched again.
    EXPECT_TRUE(load(visited.front()));
    EXPECT_EQ(fetches(visited.front()), 2u) << "a picture past the bound that no screen shows is let go";
}

TEST_F(RemoteImageLoaderTest, APictureLargerThanTheBoundGoesWithItsLastScreen) {
    const auto large = serve("large", RemoteImageLoader::kKeptBytes + 4096);
    auto onScreen = load(large);
    ASSERT_TRUE(onScreen);
    EXPECT_TRUE(load(large));
    EXPECT_EQ(fetches(large), 1u);
    // Dropping the last holder lets the oversized picture go.
    onScreen.reset();
    EXPECT_TRUE(load(large));
    EXPECT_EQ(fetches(large), 2u);
}

}  // namespace
}  // namespace platform::ui
