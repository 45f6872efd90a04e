/*
 * Builds the 225 by 115 monitor bubble content, a table cell holding five labels stacked top to
 * bottom: name at 0, status at 22, speed at 54, time at 72 and address at 90. The address label
 * ends at 115, which is exactly kSize.height.
 */
#include "tracking/MonitorPointCell.h"

#include "tracking/CalloutParts.h"

namespace tracker {

MonitorPointCell::MonitorPointCell()
    : timeLabel_(CalloutParts::label({0, 72, 225, 16})),
      speedLabel_(CalloutParts::label({0, 54, 225, 16})),
      statusLabel_(CalloutParts::label({0, 22, 225, 30}, 2)),
      nameLabel_(CalloutParts::titleLabel({0, 0, 225, 20})),
      addressLabel_(CalloutParts::label({0, 90, 225, 25}, 2)) {
    // The base cell is built without a size, so the frame is set here.
    setFrame({0, 0, kSize.width, kSize.height});
    setBackgroundColor(platform::ui::Color::clear());
    setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    // The labels' frames are in cell coordinates, so the content view is stretched to cover the
    // whole cell.
    contentView()->setFrame(bounds());
    // Labels go into contentView, not the cell itself.
    for (const auto& label : {nameLabel_, statusLabel_, speedLabel_, timeLabel_, addressLabel_}) {
        contentView()->addSubview(label);
    }
}

}  // namespace tracker
