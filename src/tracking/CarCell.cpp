/*
 * Lays out the status card: a centred vehicle picture above a two-by-two grid of icon and label
 * pairs. All of them are placed once here from the frame given at construction.
 */
#include "tracking/CarCell.h"

#include <string>

namespace tracker {

namespace {

using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::Rect;

constexpr double kMargin = 10;
constexpr double kIconSide = 24;
constexpr double kIconGap = 4;
constexpr double kRowHeight = 32;

}  // namespace

CarCell::CarCell(Rect frame) : View(frame) {
    setBackgroundColor(platform::ui::Color::white());
    const double width = frame.width;
    // The grid's two 32-point rows end 10 points above the bottom. On a 320 x 300 card the grid
    // starts at y 226 and the picture is 120 x 206 at x 100.
    const double gridTop = frame.height - 2 * kRowHeight - kMargin;
    carImg_ = std::make_shared<ImageView>(Rect{width / 2 - 60, kMargin, 120, gridTop - 2 * kMargin}, "摩托车_1");
    carImg_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    addSubview(carImg_);

    // Two rows of two: arm state and voltage, ignition and speed.
    const auto item = [&](int index, std::string image, std::string text, std::shared_ptr<ImageView>& icon,
                          std::shared_ptr<Label>& label) {
        // Even indexes go in the left column at x 10, odd ones at half width. Each label fills its
        // column after the 24-point icon and the 4-point gap, 122 wide on a 320 card.
        const double x = index % 2 == 0 ? kMargin : width / 2;
        const double y = gridTop + (index / 2) * kRowHeight;
        icon = std::make_shared<ImageView>(Rect{x, y, kIconSide, kIconSide}, std::move(image));
        label = std::make_shared<Label>(
            Rect{x + kIconSide + kIconGap, y, width / 2 - kMargin - kIconSide - kIconGap, kIconSide}, std::move(text));
        label->setFont(platform::ui::Font::system(13));
        label->setTextColor(platform::ui::Color::rgb255(80, 80, 80));
        addSubview(icon);
        addSubview(label);
    };
    item(0, "未设防", "防盗未知", shefangImg_, shefangLab_);
    item(1, "未检测到电压", "电瓶电压", dianyaImg_, dianyaLab_);
    item(2, "熄火", "电门", duandianImg_, duandianLab_);
    item(3, "速度", "停止", speedImg_, speedLab_);
}

}  // namespace tracker
