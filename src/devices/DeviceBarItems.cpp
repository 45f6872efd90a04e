/*
 * Builds navigation bar items for the device screens. One is a white-tinted Done-style text item;
 * the other is a back item wrapping a 25-point image button whose touch runs the given action.
 */
#include "devices/DeviceBarItems.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace tracker {

std::shared_ptr<platform::ui::BarButtonItem> DeviceBarItems::whiteDoneItem(std::string title,
                                                                           platform::ui::BarButtonItem::Action action) {
    auto item = std::make_shared<platform::ui::BarButtonItem>(std::move(title), platform::ui::BarButtonItem::Style::Done,
                                                              std::move(action));
    item->setTintColor(platform::ui::Color::white());
    return item;
}

std::shared_ptr<platform::ui::BarButtonItem> DeviceBarItems::backItem(platform::ui::BarButtonItem::Action action) {
    auto back = std::make_shared<platform::ui::Button>(platform::ui::Rect{0, 0, 25, 25});
    back->setBackgroundImage("返回");
    back->setTitleColor(platform::ui::Color::white());
    // The action moves into the button's touch handler, so the button owns it and the bar item
    // only wraps the button.
    back->addTarget(platform::ui::ControlEvent::TouchUpInside,
                    [action = std::move(action)](platform::ui::Control&) { action(); });
    return std::make_shared<platform::ui::BarButtonItem>(back);
}

}  // namespace tracker
