#pragma once

#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// The phone's screen: size in points, scale and the system version. Tests install other values
// (320 x 480 for the short screen).
struct Screen {
    Size size{320, 568};
    double scale = 2;
    std::string systemVersion = "9.0";

    Rect bounds() const { return {0, 0, size.width, size.height}; }
    // The leading number of the version ("9.0" -> 9.0).
    double systemVersionNumber() const;
};

const Screen& screen();
void installScreen(Screen s);

}  // namespace platform::ui
