#pragma once

#include <string>
#include <utility>

namespace platform::ui {

// A font by family name and point size. A name the system does not have falls back to the
// system font when text is measured.
struct Font {
    static constexpr const char* kSystem = "system";
    static constexpr const char* kBoldSystem = "system-bold";

    std::string name = kSystem;
    double size = 17;

    static Font system(double size) { return {kSystem, size}; }
    static Font boldSystem(double size) { return {kBoldSystem, size}; }
    static Font named(std::string name, double size) { return {std::move(name), size}; }

    bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
