/*
 * Builds a shared button with the frame, hooks the action to a touch released inside it, then sets
 * the background image and title; its data stays empty until setData is called.
 */
#include "util/QZDataButton.h"

namespace tracker {

std::shared_ptr<QZDataButton> QZDataButton::dataButtonWithTilte(const std::string& title, platform::ui::Rect frame,
                                                                platform::ui::Control::Action action,
                                                                const std::string& background) {
    auto button = std::make_shared<QZDataButton>(frame);
    button->addTarget(platform::ui::ControlEvent::TouchUpInside, std::move(action));
    button->setBackgroundImage(background);
    button->setTitle(title);
    return button;
}

}  // namespace tracker
