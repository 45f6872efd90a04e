/*
 * Checks how TextMeasure sizes text for layout: results come out in whole points, empty text
 * measures zero, text wraps within a maximum width and is clipped at a maximum height, an unknown
 * font falls back to the system font, and invalid bytes still take up width. Most tests go through
 * the measure helper, which always uses the system font.
 */
#include "platform/ui/TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::ui {
namespace {

// A bound so large that no test text wraps or clips, so a result is the size of one unbroken line.
constexpr Size kUnbounded{1e9, 1e9};

// True when v has no fractional part, so the test holds whichever way the sizes are rounded.
bool whole(double v) { return v == std::floor(v); }

// Measures text in the system font at the given size; max defaults to the unbounded size.
Size measure(std::string_view text, double size, Size max = kUnbounded) {
    return TextMeasure::sizeOf(text, Font::system(size), max);
}

TEST(TextMeasureTest, SizesAreWholePoints) {
    // Fractional font sizes such as 13.5 are included, so whole results show that rounding takes
    // place.
    for (double fontSize : {11.0, 13.5, 14.0, 19.0}) {
        auto size = TextMeasure::sizeOf("Tracker 2.0 iljW", Font::named("Helvetica", fontSize), kUnbounded);
        EXPECT_GT(size.width, 0) << fontSize;
        EXPECT_TRUE(whole(size.width) && whole(size.height)) << size.width << " x " << size.height;
    }
}

TEST(TextMeasureTest, EmptyTextMeasuresNothing) { EXPECT_EQ(measure("", 14), Size{}); }

TEST(TextMeasureTest, ChineseTextHasWidthAndGrowsWithLength) {
    auto one = measure("设备列表", 14);
    auto two = measure("设备列表设备列表", 14);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(two.height, one.height);
}

TEST(TextMeasureTest, WrapsWithinTheMaximumWidthAndStopsAtTheMaximumHeight) {
    const std::string text = "在线未定位 the device has not reported a position since it was switched on";
    auto line = measure(text, 14);
    auto wrapped = measure(text, 14, {100, 1e9});
    EXPECT_LE(wrapped.width, 100);
    // A width of 100 points breaks this mixed text onto at least three lines, each as tall as the
    // single unbroken line.
    EXPECT_GE(wrapped.height, 3 * line.height);

    // A height bound of one line plus one point leaves room for only one line, so the text is
    // clipped to that line but is not dropped entirely.
    auto clipped = measure(text, 14, {100, line.height + 1});
    EXPECT_LE(clipped.height, line.height + 1);
    EXPECT_GT(clipped.height, 0);
}

TEST(TextMeasureTest, UnknownFontFallsBackToTheSystemFont) {
    EXPECT_FALSE(TextMeasure::hasFont("FZXiYuan-M01S"));
    EXPECT_TRUE(TextMeasure::hasFont("wenquanyi micro hei"));
    EXPECT_EQ(TextMeasure::sizeOf("设备信息 Info", Font::named("FZXiYuan-M01S", 19), kUnbounded), measure("设备信息 Info", 19));
}

TEST(TextMeasureTest, InvalidBytesAreMeasuredNotRejected) {
    // The explicit length of 6 keeps the two invalid bytes in the string; they must add width
    // rather than be dropped or cause the call to fail.
    EXPECT_GT(measure(std::string("ab\xff\xfe" "cd", 6), 14).width, measure("abcd", 14).width);
}

}  // namespace
}  // namespace platform::ui
