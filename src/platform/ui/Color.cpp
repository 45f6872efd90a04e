#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {
int channel(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<int>(std::lround(v * 255));
}
}  // namespace

std::string Color::describe() const {
    char buf[16];
    if (channel(alpha) == 255) {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel(red), channel(green), channel(blue));
    } else {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channel(red), channel(green), channel(blue),
                      channel(alpha));
    }
    return buf;
}

}  // namespace platform::ui
