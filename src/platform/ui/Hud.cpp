#include "platform/ui/Hud.h"

#include "platform/ui/Overlays.h"

namespace platform::ui {

namespace {
constexpr double kBoxWidth = 160;
constexpr double kBoxHeight = 110;
}  // namespace

Hud::Hud(std::optional<std::string> text)
    : box_(std::make_shared<View>(Rect{0, 0, kBoxWidth, kBoxHeight})),
      label_(std::make_shared<Label>(Rect{8, 70, kBoxWidth - 16, 30})) {
    box_->setBackgroundColor(Color::rgb(0, 0, 0, 0.8));
    box_->setCornerRadius(10);
    label_->setFont(Font::boldSystem(14));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    box_->addSubview(label_);
    addSubview(box_);
    setLabelText(std::move(text));
}

void Hud::setLabelText(std::optional<std::string> text) {
    text_ = std::move(text);
    label_->setText(text_.value_or(""));
    label_->setHidden(!text_ || text_->empty());
}

void Hud::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? std::optional(Color::rgb(0, 0, 0, 0.4)) : std::nullopt);
}

bool Hud::show(bool /*animated*/) {
    if (!showInKeyWindow(shared_from_this(), true)) return false;
    box_->setCenter(bounds().center());
    return true;
}

void Hud::hide(bool /*animated*/) { removeFromSuperview(); }

std::vector<std::shared_ptr<Hud>> Hud::visible() { return keyWindowOverlays<Hud>(); }

}  // namespace platform::ui
