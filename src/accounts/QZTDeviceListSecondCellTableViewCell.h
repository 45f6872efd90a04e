#pragma once

#include <memory>

#include "accounts/HomeCustomCell.h"
#include "platform/ui/ImageView.h"

namespace tracker {

// A device row of the same shape as the list's, with a warning image near its right edge.
class QZTDeviceListSecondCellTableViewCell : public HomeCustomCell {
public:
    QZTDeviceListSecondCellTableViewCell();

    const std::shared_ptr<platform::ui::ImageView>& warningImg() const { return warningImg_; }

private:
    std::shared_ptr<platform::ui::ImageView> warningImg_;
};

}  // namespace tracker
