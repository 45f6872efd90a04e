/*
 * Keeps one progress indicator in a static slot that showHUD, removeHUD and hud all share, and
 * builds the white navigation title label.
 */
#include "util/AppHelper.h"

#include "platform/ui/TextMeasure.h"

namespace tracker {

namespace {
// A function-local static, created on first use, so every caller reaches the same slot.
std::shared_ptr<platform::ui::Hud>& slot() {
    static std::shared_ptr<platform::ui::Hud> hud;
    return hud;
}
}  // namespace

void AppHelper::showHUD(const std::string& text) {
    auto& hud = slot();
    // Hides the earlier indicator before the slot drops its reference to it.
    if (hud) hud->hide(true);
    hud = std::make_shared<platform::ui::Hud>(text);
    hud->setDimBackground(true);
    hud->show(true);
}

void AppHelper::removeHUD() {
    if (auto& hud = slot()) hud->hide(true);
}

std::shared_ptr<platform::ui::Hud> AppHelper::hud() { return slot(); }

std::shared_ptr<platform::ui::Label> AppHelper::setTitleView(const std::string& title) {
    using namespace platform::ui;
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 44}, title);
    if (TextMeasure::hasFont(kTitleFont)) label->setFont(Font::named(kTitleFont, 19));
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}  // namespace tracker
