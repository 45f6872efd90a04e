/*
 * Keeps the value within [min, max] after every setter; moving one bound past the other drags the
 * other along.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Slider::Slider(Rect frame) : Control(frame) {}

double Slider::clamp(double v) const {
    // NaN becomes the minimum.
    if (std::isnan(v)) return min_;
    return std::clamp(v, min_, std::max(min_, max_));
}

// The animated flag is ignored.
void Slider::setValue(double v, bool) { value_ = clamp(v); }

void Slider::setMinimumValue(double v) {
    min_ = v;
    // With max 1, setMinimumValue(5) raises max and value to 5.
    max_ = std::max(max_, v);
    value_ = clamp(value_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    min_ = std::min(min_, v);
    value_ = clamp(value_);
}

void Slider::userMove(double v) {
    value_ = clamp(v);
    sendActions(ControlEvent::ValueChanged);
}

}  // namespace platform::ui
