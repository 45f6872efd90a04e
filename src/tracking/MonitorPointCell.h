#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tracker {

// The monitor bubble's content: a device's name, status line, speed, time and address. Sized to
// the bubble's content area.
class MonitorPointCell : public platform::ui::TableViewCell {
public:
    static constexpr platform::ui::Size kSize{225, 115};

    MonitorPointCell();

    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::Label>& speedLabel() const { return speedLabel_; }
    const std::shared_ptr<platform::ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::Label>& addressLabel() const { return addressLabel_; }

private:
    std::shared_ptr<platform::ui::Label> timeLabel_;
    std::shared_ptr<platform::ui::Label> speedLabel_;
    std::shared_ptr<platform::ui::Label> statusLabel_;
    std::shared_ptr<platform::ui::Label> nameLabel_;
    std::shared_ptr<platform::ui::Label> addressLabel_;
};

}  // namespace tracker
