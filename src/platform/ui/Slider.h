/*
 * Declares Slider, a Control holding a value and its bounds, a continuous flag, an optional thumb
 * image name and optional track tints. Only the value and the bounds are checked; the rest are
 * stored as given.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

// A value between a minimum and a maximum. Value-changed is sent for a user move only, never
// for setValue.
class Slider : public Control {
public:
    explicit Slider(Rect frame = {});

    double value() const { return value_; }
    // Clamped to the range.
    void setValue(double v, bool animated = false);
    double minimumValue() const { return min_; }
    // A minimum above the maximum raises the maximum too, and the value is clamped again.
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    // A maximum below the minimum lowers the minimum too, and the value is clamped again.
    void setMaximumValue(double v);
    // Stored only; userMove sends value-changed whatever this is.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    const std::optional<std::string>& thumbImage() const { return thumbImage_; }
    void setThumbImage(std::optional<std::string> name) { thumbImage_ = std::move(name); }
    const std::optional<Color>& minimumTrackTintColor() const { return minTint_; }
    void setMinimumTrackTintColor(std::optional<Color> c) { minTint_ = c; }
    const std::optional<Color>& maximumTrackTintColor() const { return maxTint_; }
    void setMaximumTrackTintColor(std::optional<Color> c) { maxTint_ = c; }

    // Clamped like setValue, and sends value-changed even when the value stays the same.
    void userMove(double v);

private:
    double clamp(double v) const;

    // The defaults give a range of 0 to 1 with the value at 0.
    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = true;
    std::optional<std::string> thumbImage_;
    std::optional<Color> minTint_;
    std::optional<Color> maxTint_;
};

}  // namespace platform::ui
