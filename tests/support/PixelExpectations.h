#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace support {

// The pixel's channels within the rounding of 8-bit pixels.
inline void expectPixel(const platform::ui::Image& image, int x, int y, const platform::ui::Color& expected) {
    const platform::ui::Color got = image.pixel(x, y);
    const double channels[][2] = {
        {got.red, expected.red}, {got.green, expected.green}, {got.blue, expected.blue}, {got.alpha, expected.alpha}};
    for (const auto& [g, e] : channels) {
        EXPECT_NEAR(g, e, 2.0 / 255) << "pixel " << x << "," << y << " is " << got.describe() << ", not "
                                     << expected.describe();
    }
}

// The pixels of the picture's rectangle (in pixels) that pass the test.
inline int countPixels(const platform::ui::Image& image, platform::ui::Rect area,
                       const std::function<bool(const platform::ui::Color&)>& test) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.maxX()); ++x) {
            if (test(image.pixel(x, y))) ++count;
        }
    }
    return count;
}

// The picture's cover: the sum of its pixels' alpha, in pixels. A picture turned about its centre
// keeps its cover when none of it is cut off.
inline double coverOf(const platform::ui::Image& image) {
    double cover = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) cover += image.pixel(x, y).alpha;
    }
    return cover;
}

}  // namespace support
