/*
 * Lays out the tracking tab's text panel: a background image, a wrapping address label, three grey
 * or green single-line labels for state, fix time and distance/range, and a touch area with
 * interaction off. The constructor creates and adds every subview, then hands all layout to
 * fitAddressHeight. That method resizes the panel upward from its bottom edge and stacks the three
 * lines at a fixed 18-point pitch under the address, so callers change the address height by
 * calling it again rather than by setting frames themselves.
 */
#include "tracking/RunView.h"

#include <string>

namespace tracker {

namespace {

using platform::ui::Label;
using platform::ui::Rect;

constexpr double kMargin = 10;
constexpr double kLineHeight = 18;
constexpr double kFirstAddressHeight = 17;

std::shared_ptr<Label> line(std::string text) {
    auto label = std::make_shared<Label>(Rect{}, std::move(text));
    label->setFont(platform::ui::Font::system(13));
    label->setTextColor(platform::ui::Color::rgb255(80, 80, 80));
    return label;
}

}  // namespace

// The starting height is exactly what fitAddressHeight(kFirstAddressHeight) asks for (17 + 62 =
// 79), so its first call keeps the panel at y 0.
RunView::RunView(double width) : View(Rect{0, 0, width, kFirstAddressHeight + kLinesHeight}) {
    addressBg_ = std::make_shared<platform::ui::ImageView>(Rect{}, "地址背景");
    adress_ = std::make_shared<Label>(Rect{}, "地址:");
    adress_->setFont(platform::ui::Font::named(kAddressFont, kAddressFontSize));
    adress_->setNumberOfLines(0);
    state_ = line("状态:");
    time_ = line("");
    power_ = line("已行驶--，续航里程约--");
    power_->setTextColor(platform::ui::Color::rgb255(100, 189, 6));
    // Nothing drawn; it takes touches only where the tab enables them.
    tapView_ = std::make_shared<platform::ui::View>();
    tapView_->setUserInteractionEnabled(false);
    tapView_->setAccessibilityIdentifier("tapView");
    for (const auto& view : {std::static_pointer_cast<View>(addressBg_), std::static_pointer_cast<View>(adress_),
                             std::static_pointer_cast<View>(state_), std::static_pointer_cast<View>(time_),
                             std::static_pointer_cast<View>(power_), tapView_}) {
        addSubview(view);
    }
    fitAddressHeight(kFirstAddressHeight);
}

void RunView::fitAddressHeight(double addressHeight) {
    const Rect old = frame();
    const double height = addressHeight + kLinesHeight;
    // The panel keeps its bottom edge: with the frame at y 0 and height 79, an address of 35 gives
    // height 97 and y -18, so the panel grows upward by the 18 extra points.
    setFrame({old.x, old.y + old.height - height, old.width, height});
    const double width = old.width - 2 * kMargin;
    addressBg_->setFrame(bounds());
    tapView_->setFrame(bounds());
    adress_->setFrame({kMargin, 4, width, addressHeight});
    // Lines start 6 points under the address. With an address of 17, state sits at y 23, time at
    // 41 and power at 59, and power ends at 77, inside the 79-point panel.
    state_->setFrame({kMargin, addressHeight + 6, width, kLineHeight});
    time_->setFrame({kMargin, addressHeight + 6 + kLineHeight, width, kLineHeight});
    power_->setFrame({kMargin, addressHeight + 6 + 2 * kLineHeight, width, kLineHeight});
}

}  // namespace tracker
