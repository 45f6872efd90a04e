#pragma once

#include <gtest/gtest.h>

#include "platform/ui/Color.h"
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

}  // namespace support
