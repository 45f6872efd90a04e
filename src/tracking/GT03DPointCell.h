#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// The small bubble's content: a device's name, time, message and address, and a close button.
// Sized to the bubble's content area.
class GT03DPointCell : public platform::ui::View {
public:
    static constexpr platform::ui::Size kSize{185, 105};

    GT03DPointCell();

    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }

private:
    std::shared_ptr<platform::ui::Label> nameLabel_;
    std::shared_ptr<platform::ui::Label> addressLabel_;
    std::shared_ptr<platform::ui::Label> timeLabel_;
    std::shared_ptr<platform::ui::Label> messageLabel_;
    std::shared_ptr<platform::ui::Button> closeButton_;
};

}  // namespace tracker
