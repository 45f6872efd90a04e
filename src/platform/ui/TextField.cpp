/*
 * Holds the state of a one-line text entry and passes the keyboard between fields through one
 * process-wide weak slot that names the current first responder. becomeFirstResponder asks the
 * current holder to resign, then asks the delegate. It then stores itself in the slot, raises its
 * input and accessory views as overlays of the key window, and tells the delegate. Resigning
 * undoes these steps in reverse order. User edits and return presses go through the delegate,
 * which can refuse an edit before the text changes and EditingChanged actions fire.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/PickerToolbar.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {
std::weak_ptr<TextField>& responderSlot() {
    // The slot is weak, so a field that is destroyed stops being the first responder by itself and
    // firstResponder then yields null.
    static std::weak_ptr<TextField> slot;
    return slot;
}
}  // namespace

std::shared_ptr<TextField> firstResponder() { return responderSlot().lock(); }

TextField::TextField(Rect frame) : Control(frame) {}

// A field destroyed while it is first responder leaves the slot expired without resigning, so its
// overlays come off the window here.
TextField::~TextField() { lowerInputViews(); }

std::string TextField::displayedText() const { return secure_ ? secureText(text_) : text_; }

std::string TextField::secureText(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // Skips UTF-8 continuation bytes (10xxxxxx) so each character gets one dot: "é" (0xC3
        // 0xA9) gives one dot and "ab" gives two.
        if ((c & 0xC0) != 0x80) out += "•";  // one per UTF-8 lead byte
    }
    return out;
}

bool TextField::isFirstResponder() const { return firstResponder().get() == this; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    // A field not owned by a shared_ptr gets null here and cannot become first responder, because
    // the slot needs a shared owner.
    auto self = std::static_pointer_cast<TextField>(weak_from_this().lock());
    if (!isEnabled() || !self) return false;
    // If the current holder's delegate refuses to end editing, this field does not take over.
    if (auto current = firstResponder(); current && !current->resignFirstResponder()) return false;
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    // The slot is set before DidBegin, so the delegate already sees isFirstResponder as true.
    responderSlot() = self;
    raiseInputViews();
    if (d) d->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponderForcing(bool force) {
    if (!isFirstResponder()) return true;
    // Keeps the field alive across the delegate callbacks, which may drop its last outside owner.
    auto keep = weak_from_this().lock();
    auto d = delegate();
    // force only overrides a refusal; the delegate is still asked.
    if (d && !d->textFieldShouldEndEditing(*this) && !force) return false;
    responderSlot().reset();
    lowerInputViews();
    if (d) d->textFieldDidEndEditing(*this);
    return true;
}

void TextField::raiseInputViews() {
    auto window = keyWindow();
    if (!window || !inputView_) return;
    const Rect screen = window->frame();
    double height = inputView_->frame().height;
    // A height of zero or less falls back to a picker's height. In a 480-tall window, an input
    // view 216 tall sits at y 264, and a 44-tall accessory bar sits at y 220.
    if (height <= 0) height = PickerToolbar::kWheelHeight;
    double top = screen.height - height;
    inputView_->setFrame({0, top, screen.width, height});
    window->addOverlay(inputView_);
    if (!inputAccessoryView_) return;
    const double barHeight = inputAccessoryView_->frame().height;
    top -= barHeight;
    inputAccessoryView_->setFrame({0, top, screen.width, barHeight});
    window->addOverlay(inputAccessoryView_);
}

void TextField::lowerInputViews() {
    for (const auto& view : {inputView_, inputAccessoryView_}) {
        // Removes only a view still hanging directly in its window, and leaves a view that was
        // moved elsewhere alone.
        if (view && view->superview() && view->superview() == view->window()) view->removeFromSuperview();
    }
}

bool TextField::userEdit(const std::string& newText) {
    auto keep = weak_from_this().lock();
    // The edit is offered as a replacement of the whole current text: range {0, byte size}.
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
