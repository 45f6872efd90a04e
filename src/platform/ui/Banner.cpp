/*
 * Shows one banner at a time across the top of the key window. show() hides the current banner,
 * sizes the new one to the window's width and starts a timer that hides it after kShowTime. hide()
 * cancels the timer and removes the view, whether the timer or a newer banner calls it.
 */
#include "platform/ui/Banner.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Overlays.h"

namespace platform::ui {

namespace {
constexpr double kHeight = 64;
}

Banner::Banner(std::string text, BannerStyle style)
    : style_(style), label_(std::make_shared<Label>(Rect{10, 20, 300, kHeight - 20}, std::move(text))) {
    setBackgroundColor(style == BannerStyle::Error ? Color::rgb255(208, 2, 27) : Color::rgb255(100, 189, 6));
    label_->setTextColor(Color::white());
    label_->setFont(Font::boldSystem(14));
    label_->setNumberOfLines(2);
    addSubview(label_);
    // A notice: touches pass to the bar and the screen under it.
    setUserInteractionEnabled(false);
}

std::shared_ptr<Banner> Banner::show(std::string text, BannerStyle style) {
    if (auto old = current()) old->hide();
    auto banner = std::make_shared<Banner>(std::move(text), style);
    // If it cannot be shown, the banner is returned with no timer and no superview.
    if (!showInKeyWindow(banner, false)) return banner;
    const double width = banner->superview()->bounds().width;
    banner->setFrame({0, 0, width, kHeight});
    banner->label_->setFrame({10, 20, width - 20, kHeight - 20});
    std::weak_ptr<View> weak = banner;
    // Weak, so a banner that was hidden early and dropped is not kept alive by its timer.
    banner->timer_ = mainLoop().after(kShowTime, [weak] {
        if (auto shown = std::static_pointer_cast<Banner>(weak.lock())) shown->hide();
    });
    return banner;
}

std::shared_ptr<Banner> Banner::current() { return topKeyWindowOverlay<Banner>(); }

void Banner::hide() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    removeFromSuperview();
}

}  // namespace platform::ui
