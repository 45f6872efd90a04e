/*
 * setOn only stores the state; userToggle flips it and always sends value-changed.
 */
#include "platform/ui/Switch.h"

namespace platform::ui {

Switch::Switch(Rect frame) : Control(frame) {}

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::userToggle() {
    on_ = !on_;
    sendActions(ControlEvent::ValueChanged);
}

}  // namespace platform::ui
