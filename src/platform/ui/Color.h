#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

// An RGBA colour, each channel 0..1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    // Channels 0..255, as screens usually give them.
    static Color rgb255(double r, double g, double b, double a = 1) { return {r / 255, g / 255, b / 255, a}; }
    // 0xRRGGBB.
    static Color hex(std::uint32_t rgb, double a = 1) {
        return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, a);
    }
    static Color white(double w = 1, double a = 1) { return {w, w, w, a}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }

    bool operator==(const Color&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" when not opaque; stable text for dumps.
    std::string describe() const;
};

}  // namespace platform::ui
