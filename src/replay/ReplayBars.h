#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

namespace tracker {

// The controls and labels over a replay map: the control bar at the bottom (slider, play/pause,
// again and the five speed levels), the info bar at the top (device name, time, speed or
// address, and on the list screen the running mileage) and the summary card's labels. Built
// once when the screen loads; the screen wires the actions.
struct ReplayBars {
    static constexpr int kFirstLevelTag = 301;
    static constexpr double kBarHeight = 75;
    static constexpr double kNavigationArea = 64;
    static constexpr double kTabBarHeight = 49;

    struct Options {
        bool lurkScreen = false;
        // 1 inside the per-device container, whose own tab bar takes the bottom.
        int boundsFlag = 0;
        std::string deviceName;
    };
    // Adds the bars to `container` and the card's labels to `card`.
    static ReplayBars build(platform::ui::View& container, platform::ui::View& card, const Options& options);
    // How far the bars reach over a map of the frame in their container, from its top and bottom.
    platform::ui::EdgeInsets coverOf(const platform::ui::Rect& map) const;

    std::shared_ptr<platform::ui::View> topBarView;     // the control bar, at the bottom
    std::shared_ptr<platform::ui::View> buttomBarView;  // the info bar, at the top
    std::shared_ptr<platform::ui::Slider> slider;
    std::shared_ptr<platform::ui::Button> btnPlay;
    std::shared_ptr<platform::ui::Button> btnPause;  // the again button
    std::array<std::shared_ptr<platform::ui::Button>, 5> btnlevel;
    std::shared_ptr<platform::ui::Label> nameLab;
    std::shared_ptr<platform::ui::Label> timeLab;
    std::shared_ptr<platform::ui::Label> speedLab;
    std::shared_ptr<platform::ui::Label> milLab;  // list screen only
    std::shared_ptr<platform::ui::Label> playbackTimeLab;
    std::shared_ptr<platform::ui::Label> goValueLab;
    std::shared_ptr<platform::ui::Label> speValueLab;
    std::shared_ptr<platform::ui::Label> stopValueLab;
    std::shared_ptr<platform::ui::Label> milValueLab;
};

}  // namespace tracker
