/*
 * Builds the 185 by 105 bubble content from CalloutParts pieces: name, time, message and address
 * labels on the left and a close button at the top right. Callers fill the labels through the
 * accessors.
 */
#include "tracking/GT03DPointCell.h"

#include <initializer_list>

#include "tracking/CalloutParts.h"

namespace tracker {

GT03DPointCell::GT03DPointCell()
    : View({0, 0, kSize.width, kSize.height}),
      nameLabel_(CalloutParts::titleLabel({0, 0, 157, 20})),
      addressLabel_(CalloutParts::label({0, 74, 185, 31}, 2)),
      timeLabel_(CalloutParts::label({0, 24, 185, 16})),
      messageLabel_(CalloutParts::label({0, 42, 185, 30}, 2)),
      closeButton_(CalloutParts::pictureButton({161, 0, 24, 24}, "callout_close.png", "closeButton")) {
    setBackgroundColor(platform::ui::Color::clear());
    // Each part is added once here, and the frames above place them. Nothing is laid out again
    // later.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{nameLabel_, timeLabel_, messageLabel_,
                             addressLabel_, closeButton_}) {
        addSubview(view);
    }
}

}  // namespace tracker
