/*
 * Labels ignore touches, and their text passes through viewText as it does in setText.
 */
#include "platform/ui/Label.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

Label::Label(Rect frame, std::string text) : View(frame), text_(viewText(std::move(text))) {
    setUserInteractionEnabled(false);
}

}  // namespace platform::ui
