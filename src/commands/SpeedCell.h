#pragma once

#include <memory>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace tracker {

// The alarm contact dialog's content: the alarm phone number and e-mail address.
class SpeedCell : public platform::ui::View {
public:
    SpeedCell();
    std::shared_ptr<platform::ui::TextField> phoneLabel() const { return phoneLabel_.lock(); }
    std::shared_ptr<platform::ui::TextField> emailLabel() const { return emailLabel_.lock(); }

private:
    std::weak_ptr<platform::ui::TextField> phoneLabel_;
    std::weak_ptr<platform::ui::TextField> emailLabel_;
};

}  // namespace tracker
