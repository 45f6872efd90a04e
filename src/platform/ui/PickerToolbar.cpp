#include "platform/ui/PickerToolbar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace platform::ui {

std::shared_ptr<View> PickerToolbar::present(const std::shared_ptr<View>& picker, std::function<void()> done) {
    auto window = keyWindow();
    const double width = window ? window->frame().width : picker->frame().width;
    if (window) {
        const double height = kHeight + kWheelHeight;
        picker->setFrame(Rect{0, window->frame().height - height, width, height});
    }
    auto strip = std::make_shared<View>(Rect{0, 0, width, kHeight});
    strip->setBackgroundColor(Color::rgb255(247, 247, 247));
    auto button = std::make_shared<Button>(Rect{width - 60, 0, 60, kHeight});
    button->setTitle("完成");
    button->setTitleColor(Color::rgb255(0, 122, 255));
    button->addTarget(ControlEvent::TouchUpInside, [done = std::move(done)](Control&) { done(); });
    strip->addSubview(button);
    picker->addSubview(strip);
    if (window) window->addOverlay(picker);
    return strip;
}

}  // namespace platform::ui
