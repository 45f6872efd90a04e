#include "platform/kits/CodeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "samples/CodePicture.h"

namespace platform::kits {
namespace {

using tracker::samples::CodePicture;
using ui::Image;
using ui::Rect;

std::vector<std::string> texts(const std::vector<MetadataObject>& objects) {
    std::vector<std::string> out;
    for (const auto& object : objects) out.push_back(std::string(codeTypeName(object.type)) + " " + object.stringValue);
    return out;
}

Image framed(CodeType type, const std::string& text, Rect at, int width = 640, int height = 1136) {
    auto code = CodePicture::code(type, text, static_cast<int>(at.width), static_cast<int>(at.height));
    EXPECT_TRUE(code);
    return *CodePicture::onCanvas(width, height, {{*code, at}});
}

const std::vector<CodeType> kEvery = {CodeType::QR, CodeType::EAN13, CodeType::EAN8, CodeType::Code128};

TEST(CodeReaderTest, ReadsTheTypesAskedForInsideTheRegion) {
    struct Case {
        const char* what;
        Image picture;
        std::vector<CodeType> types;
        std::optional<Rect> region;
        std::vector<std::string> read;
    };
    const Image qr = framed(CodeType::QR, "868120009000001", {140, 388, 360, 360});
    // A frame as large as a camera's, where a linear code is seen on many rows.
    const Image bars = framed(CodeType::Code128, "868120009000002", {80, 488, 480, 160});
    const std::vector<Case> cases = {
        {"QR", qr, kEvery, std::nullopt, {"QR 868120009000001"}},
        {"Code 128, many rows", bars, kEvery, Rect{60, 308, 520, 520}, {"Code 128 868120009000002"}},
        {"EAN-13", framed(CodeType::EAN13, "6901234567892", {40, 40, 300, 120}, 380, 200), kEvery, std::nullopt,
         {"EAN-13 6901234567892"}},
        {"EAN-8", framed(CodeType::EAN8, "96385074", {40, 40, 240, 120}, 320, 200), kEvery, std::nullopt,
         {"EAN-8 96385074"}},
        {"not a type asked for", bars, {CodeType::QR}, std::nullopt, {}},
        {"outside the region", qr, kEvery, Rect{0, 0, 640, 380}, {}},
        {"region off the picture", qr, kEvery, Rect{700, 1200, 100, 100}, {}},
        {"region beyond the edges", qr, kEvery, Rect{-100, -100, 900, 1400}, {"QR 868120009000001"}},
        {"blank", *CodePicture::onCanvas(200, 200, {}), kEvery, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(CodeReader::read(c.picture, c.types, c.region)), c.read);
    }
}

}  // namespace
}  // namespace platform::kits
