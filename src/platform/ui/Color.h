#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform::ui {

// How a colour was made: from red, green and blue; from a level of white (the standard
// greys, black, white and clear); or as a pattern that repeats an image.
enum class ColorSpace { RGB, White, Pattern };

// An RGBA colour, each channel 0..1. A grey keeps its level in all three channels; a pattern
// keeps the name of its image, its channels are black and opaque.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    ColorSpace space = ColorSpace::RGB;
    std::string patternImage = {};

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    // Channels 0..255, as screens usually give them.
    static Color rgb255(double r, double g, double b, double a = 1) { return {r / 255, g / 255, b / 255, a}; }
    // 0xRRGGBB.
    static Color hex(std::uint32_t rgb, double a = 1) {
        return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, a);
    }
    static Color white(double w = 1, double a = 1) { return {w, w, w, a, ColorSpace::White}; }
    static Color black() { return white(0); }
    static Color clear() { return white(0, 0); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3); }
    static Color darkGray() { return white(1.0 / 3); }
    // The image repeated as a fill.
    static Color pattern(std::string imageName) { return {0, 0, 0, 1, ColorSpace::Pattern, std::move(imageName)}; }

    // The same colour on screen: equal channels (or the same pattern), whatever space made it.
    bool operator==(const Color& other) const;

    // "#RRGGBB" or "#RRGGBBAA" when not opaque, "pattern NAME" for a pattern; stable text for dumps.
    std::string describe() const;
};

}  // namespace platform::ui
