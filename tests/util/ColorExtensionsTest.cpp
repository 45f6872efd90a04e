/*
 * Tests the colour helpers: a hex number becomes an RGB colour with the top byte ignored, hex text
 * is parsed, random colours stay in range, and component accessors report RGB channels only for
 * RGB colours.
 */
#include "util/ColorExtensions.h"

#include <gtest/gtest.h>

namespace tracker {
namespace {

using platform::ui::Color;

TEST(ColorExtensions, HexValuesAndTexts) {
    const Color orange = Color::rgb(1, 128.0 / 255, 0);
    EXPECT_EQ(ColorExtensions::colorWithHex(0xFF8000), orange);
    EXPECT_EQ(ColorExtensions::colorWithHex(0xAAFF8000), orange);  // the top byte is ignored
    EXPECT_EQ(ColorExtensions::colorWithHexAlpha(0xFF8000, 0.5), Color::rgb(1, 128.0 / 255, 0, 0.5));

    struct Case {
        std::optional<std::string_view> text;
        Color expected;
    };
    // Leading spaces and a 0x prefix are accepted and parsing stops at the first non-hex
    // character, so "FF8000zz" still reads FF8000; '#', empty, absent or digit-less text gives
    // black.
    const Case cases[] = {
        {"FF8000", orange},
        {"  0xff8000", orange},
        {"FF8000zz", orange},
        {"#FF8000", Color::black()},
        {"", Color::black()},
        {std::nullopt, Color::black()},
        {"0x", Color::black()},
        {"FFFFFFFFFF", Color::white()},  // overflow reads as the largest number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorExtensions::colorFromHexRGB(c.text), c.expected) << c.text.value_or("(none)");
    }
}

TEST(ColorExtensions, RandomChannelsStayBelowOne) {
    // Over 200 draws, no channel reaches 1: the largest value allowed is 254/255, and alpha is
    // always 1.
    for (int i = 0; i < 200; ++i) {
        const auto color = ColorExtensions::randomColor();
        for (double channel : {color.red, color.green, color.blue}) {
            EXPECT_GE(channel, 0);
            EXPECT_LE(channel, 254.0 / 255);
        }
        EXPECT_EQ(color.alpha, 1);
    }
}

TEST(ColorExtensions, ComponentsOnlyOfRgbColours) {
    struct Case {
        Color color;
        double red, green, blue, alpha;
    };
    // Grey, black, clear and pattern colours report -1 for red, green and blue, but their alpha is
    // still given.
    const Case cases[] = {
        {Color::rgb(1, 0.5, 0.25, 0.75), 1, 0.5, 0.25, 0.75},
        {ColorExtensions::colorWithHex(0xFF8000), 1, 128.0 / 255, 0, 1},
        {Color::white(0.5, 0.5), -1, -1, -1, 0.5},
        {Color::black(), -1, -1, -1, 1},
        {Color::clear(), -1, -1, -1, 0},
        {Color::pattern("history_buttom.png"), -1, -1, -1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorExtensions::red(c.color), c.red) << c.color.describe();
        EXPECT_EQ(ColorExtensions::green(c.color), c.green) << c.color.describe();
        EXPECT_EQ(ColorExtensions::blue(c.color), c.blue) << c.color.describe();
        EXPECT_EQ(ColorExtensions::alpha(c.color), c.alpha) << c.color.describe();
    }
    // A grey shows as the same colour as its RGB twin; a pattern only as the same pattern.
    EXPECT_EQ(Color::white(), Color::rgb(1, 1, 1));
    EXPECT_EQ(Color::pattern("a.png"), Color::pattern("a.png"));
    EXPECT_NE(Color::pattern("a.png"), Color::pattern("b.png"));
    EXPECT_NE(Color::pattern("a.png"), Color::black());
}

}  // namespace
}  // namespace tracker
