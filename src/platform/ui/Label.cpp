#include "platform/ui/Label.h"

namespace platform::ui {

Label::Label(Rect frame, std::string text) : View(frame), text_(std::move(text)) {
    setUserInteractionEnabled(false);
}

}  // namespace platform::ui
