/*
 * Builds the bubble's content at fixed frames within kSize. The bottom row is cut into three
 * action columns, each a view of its own holding one picture button at its origin. The constructor
 * styles the address button and adds the views to the cell in a fixed order.
 */
#include "tracking/BusPointCell.h"

#include <initializer_list>

#include "tracking/CalloutParts.h"

namespace tracker {

using platform::ui::Rect;

namespace {

// The three actions share the bottom row, each in a view of its own.
constexpr double kActionRowTop = 122;
// 155 - 122 gives an action row 33 points tall.
constexpr double kActionRowHeight = BusPointCell::kSize.height - kActionRowTop;
constexpr double kActionWidth = 78;

std::shared_ptr<platform::ui::View> actionView(int column) {
    const double x = column * kActionWidth;
    // Columns 0 and 1 are 78 wide; column 2 takes what remains, 235 - 156 = 79, so the row fills
    // the full width.
    const double width = column == 2 ? BusPointCell::kSize.width - x : kActionWidth;
    return std::make_shared<platform::ui::View>(Rect{x, kActionRowTop, width, kActionRowHeight});
}

}  // namespace

// Speed (x 0 to 117) and acc (x 118 to 235) share the row at y 72. The close button at x 211 is 24
// wide, so it ends at the right edge, 235. The action buttons sit at the origin of their column
// views, sized to fill them.
BusPointCell::BusPointCell()
    : View({0, 0, kSize.width, kSize.height}),
      timeLabel_(CalloutParts::label({0, 54, 235, 16})),
      speedLabel_(CalloutParts::label({0, 72, 117, 16})),
      statusLabel_(CalloutParts::label({0, 22, 235, 30}, 2)),
      accLabel_(CalloutParts::label({118, 72, 117, 16})),
      nameLabel_(CalloutParts::titleLabel({0, 0, 205, 20})),
      addressLabel_(CalloutParts::label({0, 90, 235, 30}, 2)),
      addressButton_(CalloutParts::pictureButton({0, 90, 235, 30}, "callout_address.png", "addressButton")),
      messageButton_(CalloutParts::pictureButton({211, 0, 24, 24}, "callout_close.png", "messageButton")),
      historyButton_(CalloutParts::pictureButton({0, 0, kActionWidth, kActionRowHeight}, "callout_history.png",
                                                 "historyButton")),
      weiLanButton_(CalloutParts::pictureButton({0, 0, kActionWidth, kActionRowHeight}, "callout_fence.png",
                                                "weiLanButton")),
      orderButton_(CalloutParts::pictureButton({0, 0, kSize.width - 2 * kActionWidth, kActionRowHeight},
                                               "callout_order.png", "orderButton")),
      histroyView_(actionView(0)),
      weiLanView_(actionView(1)),
      orderView_(actionView(2)) {
    // A clear background, so the cell itself paints nothing behind its subviews.
    setBackgroundColor(platform::ui::Color::clear());
    // Styled here because the button shows the address as its title, over the label of the same
    // frame.
    addressButton_->setTitleFont(platform::ui::Font::system(CalloutParts::kTextSize));
    addressButton_->setTitleColor(platform::ui::Color::black());
    histroyView_->addSubview(historyButton_);
    weiLanView_->addSubview(weiLanButton_);
    orderView_->addSubview(orderButton_);
    // The address label lies under its button, which shows the address as its title.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{nameLabel_, statusLabel_, timeLabel_,
                             speedLabel_, accLabel_, addressLabel_, addressButton_, messageButton_, histroyView_,
                             weiLanView_, orderView_}) {
        // The three action views come last, each already holding its button.
        addSubview(view);
    }
}

}  // namespace tracker
