#include "accounts/QZTDeviceListSecondCellTableViewCell.h"

namespace tracker {

// Placed by the width the cell has now; it stays there if the table widens the cell later.
QZTDeviceListSecondCellTableViewCell::QZTDeviceListSecondCellTableViewCell()
    : warningImg_(std::make_shared<platform::ui::ImageView>(platform::ui::Rect{frame().width - 50, 20, 25, 25})) {
    contentView()->addSubview(warningImg_);
}

}  // namespace tracker
