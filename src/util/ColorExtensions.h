#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"

namespace tracker {

// Colours from hexadecimal values and the reading of colour components.
class ColorExtensions {
public:
    // 0xRRGGBB; the top byte is ignored.
    static platform::ui::Color colorWithHex(std::uint32_t value);
    static platform::ui::Color colorWithHexAlpha(std::uint32_t value, double alpha);
    // The text read as a hexadecimal number (leading white space skipped, optional "0x", reading
    // stops at the first non-digit); no number, or no text, gives opaque black.
    static platform::ui::Color colorFromHexRGB(std::optional<std::string_view> text);
    // Each channel (a random 32-bit number modulo 255) / 255: never quite 1.
    static platform::ui::Color randomColor();

    // A component of an RGB colour; -1 for a grey or a pattern, which have none.
    static double red(const platform::ui::Color& color) { return component(color, color.red); }
    static double green(const platform::ui::Color& color) { return component(color, color.green); }
    static double blue(const platform::ui::Color& color) { return component(color, color.blue); }
    static double alpha(const platform::ui::Color& color) { return color.alpha; }

private:
    static double component(const platform::ui::Color& color, double value) {
        return color.space == platform::ui::ColorSpace::RGB ? value : -1;
    }
};

}  // namespace tracker
