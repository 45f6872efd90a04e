/*
 * A dimmed sheet over the key window with a white bottom panel holding a bold two-line label. The
 * panel and label start with zero width, and show sizes them once the sheet has the window's
 * bounds.
 */
#include "platform/ui/KitSheet.h"

#include "platform/ui/Overlays.h"

namespace platform::ui {

namespace {
constexpr double kPanelHeight = 200;
}

KitSheet::KitSheet(std::string kind, std::string text)
    : kind_(std::move(kind)),
      panel_(std::make_shared<View>(Rect{0, 0, 0, kPanelHeight})),
      label_(std::make_shared<Label>(Rect{0, 0, 0, kPanelHeight}, std::move(text))) {
    setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    panel_->setBackgroundColor(Color::white());
    label_->setFont(Font::boldSystem(17));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(2);
    panel_->addSubview(label_);
    addSubview(panel_);
}

bool KitSheet::show() {
    if (!showInKeyWindow(shared_from_this(), true)) return false;
    const Rect whole = bounds();
    // For bounds of 375 by 667, the panel covers y 467 to 667, and the label, inset 20 on each
    // side, is 335 wide.
    panel_->setFrame({0, whole.height - kPanelHeight, whole.width, kPanelHeight});
    label_->setFrame({20, 0, whole.width - 40, kPanelHeight});
    return true;
}

}  // namespace platform::ui
