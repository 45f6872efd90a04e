/*
 * Checks Image. It covers filling with an optional corner radius and scale, PNG encoding and
 * decoding, reading from files, and drawing into a canvas or scaling to a size. Sizes are in
 * points, which are pixel counts over the scale. Reads refuse files that are not regular, files
 * over kMaxFileBytes, and PNGs whose header claims more pixels than the picture_pixel_limit
 * setting; each refusal logs one line. The limit test installs its own Settings and must put the
 * default back before it checks the default limit.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/core/Settings.h"
#include "support/PixelExpectations.h"
#include "support/TempFolder.h"

namespace platform::ui {
namespace {

using support::expectPixel;

const Color kRed = Color::rgb(1, 0, 0);

TEST(ImageTest, PngRoundTripKeepsPixelsAndSizes) {
    // The arguments read as width, height, colour, corner radius and scale, so 4 x 2 pixels at
    // scale 2 is 2 x 1 points.
    const auto image = Image::filled(4, 2, Color::rgb(0, 0.5, 1, 0.5), 0, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{2, 1})) << "points are pixels over the scale";

    const auto png = image->pngData();
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->starts_with("\x89PNG"));
    // Decoded at scale 2, the pixel counts come back as written and the scale is the one passed.
    const auto back = Image::fromPng(*png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->pixelHeight(), 2);
    EXPECT_EQ(back->scale(), 2);
    expectPixel(*back, 3, 1, Color::rgb(0, 0.5, 1, 0.5));
    // Reading past the edge gives clear rather than failing.
    EXPECT_EQ(back->pixel(4, 0), Color::clear()) << "outside the image";

    const support::TempFolder scratch;
    const auto file = scratch / "image.png";
    ASSERT_TRUE(image->writePng(file));
    const auto loaded = Image::fromFile(file);
    ASSERT_TRUE(loaded);
    // Read from a file with no scale given, the 4 x 2 pixels are 4 x 2 points, that is, scale 1.
    EXPECT_EQ(loaded->size(), (Size{4, 2}));
}

TEST(ImageTest, WhatIsNoImage) {
    const std::string png = *Image::filled(8, 8, kRed)->pngData();
    EXPECT_FALSE(Image::fromPng(""));
    EXPECT_FALSE(Image::fromPng("GIF89a"));
    EXPECT_FALSE(Image::fromPng(png.substr(0, png.size() / 2))) << "a cut file";
    EXPECT_FALSE(Image::fromPng(png, 0)) << "no scale";
    EXPECT_FALSE(Image::fromFile("/nonexistent/image.png"));
    EXPECT_FALSE(Image::filled(0, 8, kRed));
    // Refused, although its 320000 pixels are far under the default picture_pixel_limit of
    // 40000000.
    EXPECT_FALSE(Image::filled(8, 40000, kRed));
    EXPECT_FALSE(Image::filled(8, 8, kRed)->writePng("/nonexistent/folder/x.png"));
}

// A few bytes may claim any number of pixels: the claim is weighed before room is made for them.
TEST(ImageTest, APictureOfMorePixelsThanTheLimitIsRefusedBeforeDecoding) {
    LogCapture log;
    Settings limited;
    // A limit of 1024 lets 32 x 32 = 1024 through and refuses 33 x 33 = 1089, so a count equal to
    // the limit is allowed.
    ASSERT_TRUE(limited.set("picture_pixel_limit", "1024"));
    installSettings(limited);
    const auto square = [](int side) { return *Image::filled(side, side, kRed)->pngData(); };
    EXPECT_TRUE(Image::fromPng(square(32)));
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_FALSE(Image::fromPng(square(33)));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "picture: 33 x 33 pixels, more than picture_pixel_limit (1024); not decoded"});
    // Puts the default back: the next check relies on its limit, and later tests must not inherit
    // 1024.
    installSettings(Settings());

    // A header claiming 20000 x 20000, then nothing: refused by the default limit as it stands.
    std::string claim = square(1);
    // Four big-endian bytes for 20000. PNG keeps width then height at bytes 16 to 23, in the IHDR
    // chunk, so side + side rewrites both.
    const std::string side("\0\0\x4e\x20", 4);
    claim.replace(16, 8, side + side);
    EXPECT_EQ(Image::pngPixelSize(claim), (std::pair<std::uint32_t, std::uint32_t>{20000, 20000}));
    log.clear();
    // 20000 x 20000 is 400000000 pixels, ten times the default limit of 40000000.
    EXPECT_FALSE(Image::fromPng(claim));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "picture: 20000 x 20000 pixels, more than picture_pixel_limit (40000000); not decoded"});
}

TEST(ImageTest, APictureFileIsReadOnlyWhenItIsARegularFileOfAPictureSize) {
    LogCapture log;
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::ofstream(folder / "huge").close();
    // One byte over kMaxFileBytes; resize_file makes the length without writing any content.
    std::filesystem::resize_file(folder / "huge", Image::kMaxFileBytes + 1);
    struct Case {
        std::filesystem::path file;
        std::string why;
    };
    // Each case must log exactly one line, naming the path and the reason, and nothing else.
    const Case cases[] = {
        {folder / "fifo", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder, "is not a regular file"},
        {folder / "huge", "is too large"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(Image::fromFile(c.file)) << c.file;
        EXPECT_EQ(log.lines(), std::vector<std::string>{"picture: " + c.file.string() + " " + c.why + "; not used"});
    }
}

TEST(ImageTest, DrawingStretchesTheWholeImageIntoTheRectangle) {
    const auto red = Image::filled(10, 10, kRed);
    ASSERT_TRUE(red);

    // Left half red, right half clear.
    const auto half = red->drawnInto({20, 10}, {0, 0, 10, 10});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), (Size{20, 10}));
    expectPixel(*half, 9, 5, kRed);
    EXPECT_EQ(half->pixel(10, 5), Color::clear());

    // Stretched to twice the size, the edge moves with it and stays sharp at the ends.
    const auto stretched = half->scaledTo({40, 20});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size(), (Size{40, 20}));
    // The red left half now ends at 20 of 40, so 18 is still red and 22 is already clear.
    expectPixel(*stretched, 0, 0, kRed);
    expectPixel(*stretched, 18, 19, kRed);
    EXPECT_EQ(stretched->pixel(22, 10), Color::clear());

    // The rectangle's origin shifts the image inside the canvas; what falls outside is cut.
    const auto shifted = red->drawnInto({10, 10}, {5, 5, 10, 10});
    ASSERT_TRUE(shifted);
    // Offset by 5, the red starts at pixel 5: pixel 4 is clear and pixel 9 is red.
    EXPECT_EQ(shifted->pixel(4, 4), Color::clear());
    expectPixel(*shifted, 9, 9, kRed);

    // A dense image is drawn by its size in points: 20 pixels at scale 2 fill 10 points.
    const auto dense = Image::filled(20, 20, kRed, 0, 2)->drawnInto({20, 20}, {0, 0, 10, 10});
    ASSERT_TRUE(dense);
    // The drawn result is at scale 1 whatever the source's scale was.
    EXPECT_EQ(dense->scale(), 1);
    expectPixel(*dense, 9, 9, kRed);
    EXPECT_EQ(dense->pixel(10, 10), Color::clear());

    // A fractional canvas takes whole pixels; an empty rectangle draws nothing.
    EXPECT_EQ(red->scaledTo({2.5, 3})->pixelWidth(), 3);
    // A zero-width rectangle leaves the canvas clear.
    EXPECT_EQ(red->drawnInto({4, 4}, {0, 0, 0, 4})->pixel(0, 0), Color::clear());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Widths under one pixel, zero, negative, NaN or far too large all give no image.
    for (Size canvas : {Size{0.5, 10}, Size{10, 0}, Size{-4, 4}, Size{nan, 4}, Size{1e9, 4}}) {
        EXPECT_FALSE(red->scaledTo(canvas)) << canvas.width << " x " << canvas.height;
    }
}

TEST(ImageTest, RoundedCornersAreClear) {
    // Radius 10 on a 40-point square: the corners are clear, while the edge's middle and the
    // centre are filled.
    const auto shape = Image::filled(40, 40, kRed, 10);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->pixel(0, 0), Color::clear());
    EXPECT_EQ(shape->pixel(39, 39), Color::clear());
    expectPixel(*shape, 20, 0, kRed);
    expectPixel(*shape, 20, 20, kRed);
}

}  // namespace
}  // namespace platform::ui
