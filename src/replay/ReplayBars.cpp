/*
 * Lays out the replay screen's two bars over the map and the summary card's labels, all in fixed
 * frames derived from the screen width. Each control the screen later fills or wires is kept in
 * the returned ReplayBars; caption labels are added and not kept. coverOf later tells how much of
 * a given map frame the two bars hide.
 */
#include "replay/ReplayBars.h"

#include <algorithm>

#include "platform/ui/Screen.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;

// Shown in every value label of the info bar until the first point is played.
constexpr const char* kLoadingValue = "加载中...";
// One image per level button, in the same order as their tags 301 to 305.
constexpr const char* kLevelImages[] = {"1x.png", "4x.png", "16x.png", "32x.png", "64x.png"};

// Adds a label with a clear background to `parent` and returns it, so the caller keeps only the
// labels it must update.
std::shared_ptr<Label> addLabel(View& parent, Rect frame, const std::string& text, double size, Color color) {
    auto label = std::make_shared<Label>(frame, text);
    label->setFont(Font::system(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<Button> addImageButton(View& parent, Rect frame, const std::string& image) {
    auto button = std::make_shared<Button>(frame);
    button->setBackgroundImage(image);
    parent.addSubview(button);
    return button;
}

}  // namespace

ReplayBars ReplayBars::build(View& container, View& card, const Options& options) {
    const auto screen = platform::ui::screen().size;
    const double w = screen.width;
    ReplayBars bars;

    // Example: a screen 667 high gives 667 - 75 - 64 = 528 with boundsFlag 0, and 479 with
    // boundsFlag 1, leaving room for the container's tab bar.
    const double barY = screen.height - kBarHeight - kNavigationArea - kTabBarHeight * options.boundsFlag;
    bars.topBarView = std::make_shared<View>(Rect{0, barY, w, kBarHeight});
    bars.topBarView->setBackgroundColor(Color::pattern("history_buttom.png"));
    container.addSubview(bars.topBarView);
    View& bar = *bars.topBarView;
    // The slider leaves 60 points on each side: the play buttons sit at x 10 to 55 and the level
    // buttons at w - 55 to w - 10.
    bars.slider = std::make_shared<platform::ui::Slider>(Rect{60, 32, w - 120, 10});
    bars.slider->setMinimumTrackTintColor(Color::rgb255(100, 189, 6));
    bars.slider->setThumbImage("history_slider.png");
    bar.addSubview(bars.slider);
    // Play and again share one frame; only one of them is visible at a time, and again starts
    // hidden.
    bars.btnPlay = addImageButton(bar, {10, 15, 45, 45}, "history_pause.png");
    bars.btnPause = addImageButton(bar, {10, 15, 45, 45}, "history_again.png");
    bars.btnPause->setHidden(true);
    // All five level buttons are stacked in one frame with only the first shown. Tags run from
    // kFirstLevelTag, so a tag minus 301 gives the index into btnlevel and kLevelImages.
    for (std::size_t i = 0; i < bars.btnlevel.size(); ++i) {
        bars.btnlevel[i] = addImageButton(bar, {w - 55, 15, 45, 45}, kLevelImages[i]);
        bars.btnlevel[i]->setTag(kFirstLevelTag + static_cast<int>(i));
        bars.btnlevel[i]->setHidden(i != 0);
    }

    bars.buttomBarView = std::make_shared<View>(Rect{0, 0, w, 65});
    bars.buttomBarView->setBackgroundColor(Color::pattern("history_buttom.png"));
    container.addSubview(bars.buttomBarView);
    View& info = *bars.buttomBarView;
    const Color black = Color::black();
    bars.nameLab = addLabel(info, {20, 5, 100, 25}, options.deviceName, 15, black);
    addLabel(info, {w / 2 - 20, 5, 40, 25}, "时间:", 15, black);
    bars.timeLab = addLabel(info, {w / 2 + 20, 5, 150, 25}, kLoadingValue, 15, black);
    // The lurk screen shows one multi-line label 260 wide instead of the speed and mileage pairs,
    // so milLab stays null there.
    if (options.lurkScreen) {
        bars.speedLab = addLabel(info, {20, 30, 260, 40}, kLoadingValue, 15, black);
        bars.speedLab->setNumberOfLines(0);
    } else {
        addLabel(info, {20, 30, 40, 25}, "时速:", 15, black);
        bars.speedLab = addLabel(info, {60, 30, 60, 25}, kLoadingValue, 15, black);
        addLabel(info, {w / 2 - 20, 30, 40, 25}, "里程:", 15, black);
        bars.milLab = addLabel(info, {w / 2 + 20, 30, 80, 25}, kLoadingValue, 15, black);
    }

    // The card's value labels start empty and are filled from the computed figures.
    const Color grey = Color::rgb255(51, 51, 51);
    addLabel(card, {10, 10, 65, 20}, "回放日期：", 13, grey);
    bars.playbackTimeLab = addLabel(card, {70, 10, 200, 20}, "", 13, grey);
    addLabel(card, {10, 35, 65, 20}, "行驶时间:", 13, grey);
    bars.goValueLab = addLabel(card, {70, 35, 65, 20}, "", 13, grey);
    addLabel(card, {120, 35, 60, 20}, "最高时速:", 13, grey);
    bars.speValueLab = addLabel(card, {180, 35, 60, 20}, "", 13, grey);
    addLabel(card, {10, 60, 90, 20}, "途径停止时间:", 13, grey);
    bars.stopValueLab = addLabel(card, {100, 60, 60, 20}, "", 13, grey);
    addLabel(card, {10, 85, 60, 20}, "约行驶:", 13, grey);
    bars.milValueLab = addLabel(card, {70, 85, 90, 20}, "", 13, grey);
    return bars;
}

// The top inset is how far the info bar's bottom reaches below the map's top, and the bottom inset
// is how far the map reaches below the control bar's top. Either is 0 without overlap. Example: a
// map at y 0 and 603 high, an info bar ending at 65 and a control bar at 528 give insets of 65 and
// 75.
platform::ui::EdgeInsets ReplayBars::coverOf(const Rect& map) const {
    return {std::max(buttomBarView->frame().maxY() - map.y, 0.0), 0, std::max(map.maxY() - topBarView->frame().y, 0.0),
            0};
}

}  // namespace tracker
