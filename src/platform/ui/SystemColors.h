#pragma once

#include "platform/ui/Color.h"

namespace platform::ui {

// The colours the phone draws its standard views with.
inline Color systemBlue() { return Color::rgb255(0, 122, 255); }
inline Color separatorGray() { return Color::rgb255(200, 199, 204); }
inline Color placeholderGray() { return Color::rgb255(199, 199, 205); }
inline Color systemGreen() { return Color::rgb255(76, 217, 100); }

}  // namespace platform::ui
