/*
 * present sizes the picker to the bottom of the key window, adds a strip with a done button, and
 * records the picker with the window's top controller. dismissFor removes the recorded pickers
 * whose owner is the leaving controller or lies inside it.
 */
#include "platform/ui/PickerToolbar.h"

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Both references are weak, so the list keeps neither the picker nor the screen alive.
struct Presented {
    std::weak_ptr<View> picker;
    std::weak_ptr<ViewController> owner;
};

std::vector<Presented>& presented() {
    static std::vector<Presented> list;
    return list;
}

bool within(const ViewController& screen, const ViewController& container) {
    // Walks up the parent chain, so a screen counts as within itself and within each of its
    // ancestors.
    for (const ViewController* at = &screen; at; at = at->parentViewController()) {
        if (at == &container) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<View> PickerToolbar::present(const std::shared_ptr<View>& picker, std::function<void()> done) {
    auto window = keyWindow();
    // Without a key window, the picker keeps its frame and is neither shown nor recorded.
    const double width = window ? window->frame().width : picker->frame().width;
    if (window) {
        const double height = kHeight + kWheelHeight;
        // Example: 44 + 216 = 260 high, so in a 568-high window the picker starts at y 308.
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
    if (window) {
        window->addOverlay(picker);
        auto& list = presented();
        // Entries with a dead picker or dead owner are pruned before the new one is added.
        std::erase_if(list, [](const Presented& p) { return p.picker.expired() || p.owner.expired(); });
        // Without a top controller the picker is not recorded, and dismissFor never takes it down.
        if (auto owner = window->topViewController()) list.push_back({picker, owner});
    }
    return strip;
}

void PickerToolbar::dismissFor(const ViewController& leaving) {
    std::vector<std::shared_ptr<View>> going;
    std::erase_if(presented(), [&](const Presented& p) {
        auto owner = p.owner.lock();
        auto picker = p.picker.lock();
        // Dead entries are dropped here too.
        if (!owner || !picker) return true;
        if (!within(*owner, leaving)) return false;
        going.push_back(std::move(picker));
        return true;
    });
    // One the screen has already put down or moved elsewhere is left alone.
    for (const auto& picker : going) {
        if (picker->superview() && picker->superview() == picker->window()) picker->removeFromSuperview();
    }
}

}  // namespace platform::ui
