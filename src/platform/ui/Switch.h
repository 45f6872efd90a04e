#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace platform::ui {

// An on/off switch. Value-changed is sent for a user toggle only, never for setOn.
class Switch : public Control {
public:
    explicit Switch(Rect frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const std::optional<Color>& onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) { onTint_ = c; }

    void userToggle();

private:
    bool on_ = false;
    std::optional<Color> onTint_;
};

}  // namespace platform::ui
