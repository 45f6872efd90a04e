#include "commands/Chaosucell.h"

#include "platform/ui/Label.h"

namespace tracker {

Chaosucell::Chaosucell() : View(platform::ui::Rect{0, 0, 280, 60}) {
    addSubview(std::make_shared<platform::ui::Label>(platform::ui::Rect{10, 15, 90, 30}, "超速速度"));
    auto field = std::make_shared<platform::ui::TextField>(platform::ui::Rect{100, 15, 120, 30});
    field->setKeyboardType(platform::ui::KeyboardType::NumberPad);
    addSubview(field);
    addSubview(std::make_shared<platform::ui::Label>(platform::ui::Rect{225, 15, 50, 30}, "km/h"));
    speedtf_ = field;
}

}  // namespace tracker
