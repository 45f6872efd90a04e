#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {
std::weak_ptr<TextField>& responderSlot() {
    static std::weak_ptr<TextField> slot;
    return slot;
}
}  // namespace

std::shared_ptr<TextField> firstResponder() { return responderSlot().lock(); }

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() = default;

std::string TextField::displayedText() const { return secure_ ? secureText(text_) : text_; }

std::string TextField::secureText(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) out += "•";  // one per UTF-8 lead byte
    }
    return out;
}

bool TextField::isFirstResponder() const { return firstResponder().get() == this; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    auto self = std::static_pointer_cast<TextField>(weak_from_this().lock());
    if (!isEnabled() || !self) return false;
    if (auto current = firstResponder(); current && !current->resignFirstResponder()) return false;
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    responderSlot() = self;
    if (d) d->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponderForcing(bool force) {
    if (!isFirstResponder()) return true;
    auto keep = weak_from_this().lock();
    auto d = delegate();
    if (d && !d->textFieldShouldEndEditing(*this) && !force) return false;
    responderSlot().reset();
    if (d) d->textFieldDidEndEditing(*this);
    return true;
}

bool TextField::userEdit(const std::string& newText) {
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textField(*this, {0, text_.size()}, newText)) return false;
    text_ = newText;
    sendActions(ControlEvent::EditingChanged);
    return true;
}

void TextField::userPressReturn() {
    auto keep = weak_from_this().lock();
    if (auto d = delegate()) d->textFieldShouldReturn(*this);
}

}  // namespace platform::ui
