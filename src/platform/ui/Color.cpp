/*
 * Compares colours by what they show and prints them as stable hex text, with channel clamping
 * each 0..1 value and rounding it to 0..255.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {
int channel(double v) {
    // Negative values and NaN both give 0.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Example: 0.5 gives 127.5, which lround takes to 128 (0x80).
    return static_cast<int>(std::lround(v * 255));
}
}  // namespace

bool Color::operator==(const Color& other) const {
    // A pattern never equals a channel colour. Otherwise the space is ignored, so white(1) equals
    // rgb(1, 1, 1).
    if ((space == ColorSpace::Pattern) != (other.space == ColorSpace::Pattern)) return false;
    if (space == ColorSpace::Pattern) return patternImage == other.patternImage;
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

std::string Color::describe() const {
    if (space == ColorSpace::Pattern) return "pattern " + patternImage;
    char buf[16];
    // Opacity is judged after rounding, so an alpha just under 1 that rounds to 255 still prints
    // without an alpha pair.
    if (channel(alpha) == 255) {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel(red), channel(green), channel(blue));
    } else {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channel(red), channel(green), channel(blue),
                      channel(alpha));
    }
    return buf;
}

}  // namespace platform::ui
