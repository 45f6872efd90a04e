#include "util/ImageExtensions.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/PixelExpectations.h"

namespace tracker {
namespace {

using platform::ui::Color;
using platform::ui::Image;

std::uint32_t argb(char c) {
    switch (c) {
        case 'r': return 0xffff0000;
        case 'g': return 0xff00ff00;
        case 'b': return 0xff0000ff;
        default: return 0;
    }
}

char letter(const Color& c) {
    if (c.alpha < 0.99) return '.';
    if (c.red > 0.99 && c.green < 0.01 && c.blue < 0.01) return 'r';
    if (c.green > 0.99 && c.red < 0.01 && c.blue < 0.01) return 'g';
    if (c.blue > 0.99 && c.red < 0.01 && c.green < 0.01) return 'b';
    return '?';
}

// A picture from rows of letters (r red, g green, b blue, . clear), and back.
Image picture(const std::vector<std::string>& rows, double scale = 1) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = argb(rows[y][x]);
            std::memcpy(data + y * cairo_image_surface_get_stride(surface) + x * 4, &value, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* bytes, unsigned int n) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(bytes), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return *Image::fromPng(png, scale);
}

std::vector<std::string> rows(const Image& image) {
    std::vector<std::string> out;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.pixelWidth(); ++x) row += letter(image.pixel(x, y));
        out.push_back(row);
    }
    return out;
}

TEST(ImageExtensionsTest, TurnsClockwiseAboutTheCentreKeepingTheWholePicture) {
    // An arrow-like asymmetric 4 x 4: red tip on top, green on the left, blue at the bottom right.
    const std::vector<std::string> square = {
        ".rr.",
        "grr.",
        "g...",
        "...b",
    };
    struct Case {
        std::vector<std::string> source;
        double degrees;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {square, 0, square},
        {square, 90, {".gg.", "..rr", "..rr", "b..."}},
        {square, 180, {"b...", "...g", ".rrg", ".rr."}},
        {square, -90, {"...b", "rr..", "rr..", ".gg."}},
        {square, 360, square},
        // A quarter turn swaps width and height and loses no column.
        {{"rgbr", "gbbg"}, 90, {"gr", "bg", "bb", "gr"}},
        {{"rgbr", "gbbg"}, 270, {"rg", "bb", "gb", "rg"}},
    };
    for (const auto& c : cases) {
        const auto turned = ImageExtensions::imageRotatedByDegrees(picture(c.source), c.degrees);
        ASSERT_TRUE(turned) << c.degrees;
        EXPECT_EQ(rows(*turned), c.expected) << c.degrees;
        EXPECT_EQ(turned->scale(), 1);
    }

    // Scale 1 whatever the source: an image of scale 2 comes back twice as large in points.
    const auto dense = ImageExtensions::imageRotatedByDegrees(picture(square, 2), 90);
    ASSERT_TRUE(dense);
    EXPECT_EQ(dense->size(), (platform::ui::Size{4, 4}));
}

TEST(ImageExtensionsTest, AnOddTurnGrowsTheCanvasToHoldTheCorners) {
    // A solid 10 x 4 turned by 30 degrees spans 10 cos 30 + 4 sin 30 = 10.7 by 10 sin 30 + 4 cos
    // 30 = 8.5 pixels; all of its 40 pixels of cover are still there, the corners included.
    const std::vector<std::string> bar(4, "rrrrrrrrrr");
    const auto turned = ImageExtensions::imageRotatedByDegrees(picture(bar), 30);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->pixelWidth(), 11);
    EXPECT_EQ(turned->pixelHeight(), 9);
    EXPECT_NEAR(support::coverOf(*turned), 40, 0.5);
}

}  // namespace
}  // namespace tracker
