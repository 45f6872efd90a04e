/*
 * Lays out the overspeed dialog's row: a caption, a number-pad entry field and a unit label, at
 * fixed positions in a 280×60 view.
 */
#include "commands/Chaosucell.h"

#include "commands/CommandDialogLayout.h"
#include "platform/ui/Label.h"

namespace tracker {

Chaosucell::Chaosucell() : View(platform::ui::Rect{0, 0, 280, 60}) {
    addSubview(std::make_shared<platform::ui::Label>(platform::ui::Rect{10, 15, 90, 30}, "超速速度"));
    auto field = CommandDialogLayout::entryField(*this, platform::ui::Rect{100, 15, 120, 30});
    field->setKeyboardType(platform::ui::KeyboardType::NumberPad);
    addSubview(std::make_shared<platform::ui::Label>(platform::ui::Rect{225, 15, 50, 30}, "km/h"));
    // Held weakly; the view owns the field through its subviews.
    speedtf_ = field;
}

}  // namespace tracker
