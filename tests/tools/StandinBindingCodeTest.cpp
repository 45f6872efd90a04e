#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "StandinServiceFixture.h"
#include "platform/ui/RemoteImageLoader.h"
#include "service/form/GpsApiClient.h"

namespace tracker::testing {
namespace {

// The text of the QR code in the picture, read by a real decoder; empty when it finds none.
std::string decoded(const platform::ui::Image& picture) {
    std::vector<std::uint8_t> luminance;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto c = picture.pixel(x, y);
            luminance.push_back(static_cast<std::uint8_t>(255 * (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue)));
        }
    }
    const ZXing::ImageView view(luminance.data(), picture.pixelWidth(), picture.pixelHeight(), ZXing::ImageFormat::Lum);
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? result.text() : std::string();
}

using StandinBindingCodeTest = StandinServiceFixture;

TEST_F(StandinBindingCodeTest, TheCodeAddressServesAQrCodeOfTheAccountsBindingText) {
    std::optional<GpsEnvelope> answer;
    GpsApiClient::requestMethod(
        "wxQRCode", {{"vip_id", "1001"}, {"types", "tracker"}, {"jm", GpsApiClient::jmWithFields({"1001"})}},
        [&](GpsEnvelope e) { answer = std::move(e); }, [&](platform::net::Error) { answer = GpsEnvelope(); });
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
    ASSERT_EQ(answer->result(), "1");
    const auto url = answer->items().at(0).text("url").value_or("");
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server.port()) + "/wxbd/1001.png");

    std::optional<std::optional<platform::ui::Image>> picture;
    platform::ui::RemoteImageLoader::shared().load(url, [&](std::optional<platform::ui::Image> p) { picture = p; });
    ASSERT_TRUE(runUntil([&] { return picture.has_value(); }));
    platform::ui::RemoteImageLoader::shared().clear();
    ASSERT_TRUE(*picture);
    EXPECT_EQ(decoded(**picture), "wxbd:1001");
}

}  // namespace
}  // namespace tracker::testing
