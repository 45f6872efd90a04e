/*
 * Builds a 40-point panel with only the green distance and range label, inset 10 points at each
 * side and centred (11 + 18 + 11 = 40).
 */
#include "tracking/RunViewNew.h"

namespace tracker {

RunViewNew::RunViewNew(double width) : View(platform::ui::Rect{0, 0, width, 40}) {
    power_ = std::make_shared<platform::ui::Label>(platform::ui::Rect{10, 11, width - 20, 18}, "已行驶--，续航里程约--");
    power_->setFont(platform::ui::Font::system(13));
    power_->setTextColor(platform::ui::Color::rgb255(100, 189, 6));
    addSubview(power_);
}

}  // namespace tracker
