#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StandinServiceFixture.h"
#include "platform/kits/CodeReader.h"
#include "platform/ui/RemoteImageLoader.h"
#include "service/form/GpsApiClient.h"

namespace tracker::testing {
namespace {

// The text of the QR code in the picture, read by the scanner's decoder; empty when it finds none.
std::string decoded(const platform::ui::Image& picture) {
    const auto codes = platform::kits::CodeReader::read(picture, {platform::kits::CodeType::QR});
    return codes.empty() ? std::string() : codes.front().stringValue;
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

// An account id is short: a long one is refused before any code is drawn for it, as a code of
// thousands of digits would keep every other connection waiting while it was drawn.
TEST_F(StandinBindingCodeTest, AnIdLongerThanAnyAccountsIsRefusedUndrawn) {
    const auto codeOf = [&](const std::string& vid) {
        return service.answer({"GET", "/wxbd/" + vid + ".png", "", {}, ""});
    };
    const auto longest = codeOf(std::string(20, '9'));
    EXPECT_EQ(longest.status, 200);
    EXPECT_EQ(longest.contentType, "image/png");
    for (const std::size_t digits : {21, 2000, 5500}) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(codeOf(std::string(digits, '7')).status, 404);
    }
}

}  // namespace
}  // namespace tracker::testing
