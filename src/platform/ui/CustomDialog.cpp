/*
 * A modal dialog view: a dimmed backdrop holding a rounded panel that contains the screen's
 * content view above a row of buttons. show places the dialog on the key window and then lays it
 * out, rebuilding the buttons from the current titles. Each button's action holds the dialog
 * weakly and goes through pressButtonAtIndex, which tells the delegate and then closes the dialog
 * by removing it from its superview.
 */
#include "platform/ui/CustomDialog.h"

#include "platform/ui/Overlays.h"

namespace platform::ui {

namespace {
constexpr double kButtonHeight = 44;
constexpr double kDefaultWidth = 270;
}  // namespace

CustomDialog::CustomDialog() : panel_(std::make_shared<View>()) {
    setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    panel_->setBackgroundColor(Color::white(0.97));
    panel_->setCornerRadius(7);
    // Clipping the panel makes the content and buttons follow its rounded corners.
    panel_->setClipsToBounds(true);
    addSubview(panel_);
}

void CustomDialog::setContainerView(std::shared_ptr<View> content) {
    // The previous content is taken off the panel before being replaced.
    if (content_) content_->removeFromSuperview();
    content_ = std::move(content);
    // Inserting at index 0 keeps the content behind any buttons already on the panel.
    if (content_) panel_->insertSubview(content_, 0);
}

void CustomDialog::show() {
    // Layout runs only after the dialog is in the window, because it centres the panel in the
    // dialog's bounds.
    if (showInKeyWindow(shared_from_this(), true)) layout();
}

void CustomDialog::layout() {
    // Buttons are rebuilt on every layout, so titles set before show take effect then.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    // The content's frame size decides the panel width. Without content the panel is 270 wide with
    // no content height.
    const Size contentSize = content_ ? content_->frame().size() : Size{kDefaultWidth, 0};
    if (content_) content_->setFrame({0, 0, contentSize.width, contentSize.height});
    const double width = contentSize.width;
    // Example: a width of 270 with two titles gives buttons 135 wide, at x 0 and 135.
    const double each = buttonTitles_.empty() ? 0 : width / static_cast<double>(buttonTitles_.size());
    std::weak_ptr<View> weak = weak_from_this();
    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto button = std::make_shared<Button>(Rect{each * static_cast<double>(i), contentSize.height, each, kButtonHeight});
        button->setTitle(buttonTitles_[i]);
        button->setTitleColor(Color::rgb255(0, 122, 255));
        // The action holds the dialog weakly so that a button on the dialog's own panel does not
        // keep the dialog alive.
        button->addTarget(ControlEvent::TouchUpInside, [weak, index = static_cast<int>(i)](Control&) {
            if (auto dialog = std::static_pointer_cast<CustomDialog>(weak.lock())) dialog->pressButtonAtIndex(index);
        });
        buttons_.push_back(button);
        panel_->addSubview(button);
    }
    // The panel grows by 44 points for the button row only when there are buttons.
    panel_->setFrame({0, 0, width, contentSize.height + (buttons_.empty() ? 0 : kButtonHeight)});
    panel_->setCenter(bounds().center());
}

void CustomDialog::close() { removeFromSuperview(); }

bool CustomDialog::pressButtonAtIndex(int index) {
    // Refuses presses when the dialog is not in a superview or the index is out of range, so a
    // second press after closing does nothing.
    if (!isVisible() || index < 0 || index >= static_cast<int>(buttonTitles_.size())) return false;
    // Keeps the dialog alive through the delegate call and close, since removal from the superview
    // may drop the last other reference.
    auto keep = shared_from_this();
    if (auto delegate = delegate_.lock()) delegate->dialogButtonTouchUpInside(*this, index);
    close();
    return true;
}

bool CustomDialog::pressButton(std::string_view title) {
    // Any index from buttonIndexOf that lies outside the titles is rejected by pressButtonAtIndex.
    return pressButtonAtIndex(buttonIndexOf(buttonTitles_, title));
}

std::vector<std::shared_ptr<CustomDialog>> CustomDialog::visibleDialogs() { return keyWindowOverlays<CustomDialog>(); }

}  // namespace platform::ui
