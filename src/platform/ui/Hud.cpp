/*
 * A HUD view holding a dark rounded box with an optional spinner and a text label. The constructor
 * lays out the box for the mode, show attaches the HUD as an overlay of the key window, centres
 * the box and starts the spinner, and hide stops the spinner and detaches it. Label text passes
 * through viewText before it is shown.
 */
#include "platform/ui/Hud.h"

#include "platform/ui/Overlays.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

namespace {
constexpr double kBoxWidth = 160;
constexpr double kBoxHeight = 110;
constexpr double kSpinnerSide = 37;
}  // namespace

Hud::Hud(std::optional<std::string> text, Mode mode)
    : mode_(mode),
      box_(std::make_shared<View>(Rect{0, 0, kBoxWidth, kBoxHeight})),
      label_(std::make_shared<Label>(Rect{8, 70, kBoxWidth - 16, 30})) {
    box_->setBackgroundColor(Color::rgb(0, 0, 0, 0.8));
    box_->setCornerRadius(10);
    if (mode_ == Mode::Spinner) {
        indicator_ = std::make_shared<ActivityIndicatorView>(
            Rect{(kBoxWidth - kSpinnerSide) / 2, 22, kSpinnerSide, kSpinnerSide});
        box_->addSubview(indicator_);
    } else {
        // Without a spinner the label is centred vertically: (110 − 30) / 2 = 40.
        label_->setFrame({8, (kBoxHeight - 30) / 2, kBoxWidth - 16, 30});
    }
    label_->setFont(Font::boldSystem(14));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    box_->addSubview(label_);
    addSubview(box_);
    setLabelText(std::move(text));
}

void Hud::setLabelText(std::optional<std::string> text) {
    text_ = viewText(std::move(text));
    label_->setText(text_.value_or(""));
    // An absent or empty text hides the label, so the box shows only the spinner.
    label_->setHidden(!text_ || text_->empty());
}

void Hud::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? std::optional(Color::rgb(0, 0, 0, 0.4)) : std::nullopt);
}

bool Hud::show(bool /*animated*/) {
    // The animated flag is ignored. The box is centred in the HUD's own bounds only once it is
    // attached, since those bounds are set by showInKeyWindow.
    if (!showInKeyWindow(shared_from_this(), true)) return false;
    box_->setCenter(bounds().center());
    if (indicator_) indicator_->startAnimating();
    return true;
}

void Hud::hide(bool /*animated*/) {
    // The spinner stops before removal, so a hidden HUD leaves nothing turning.
    if (indicator_) indicator_->stopAnimating();
    removeFromSuperview();
}

std::vector<std::shared_ptr<Hud>> Hud::visible() { return keyWindowOverlays<Hud>(); }

}  // namespace platform::ui
