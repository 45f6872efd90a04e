#pragma once

#include <memory>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace tracker {

// The overspeed dialog's content: the speed limit in km/h.
class Chaosucell : public platform::ui::View {
public:
    Chaosucell();
    std::shared_ptr<platform::ui::TextField> speedtf() const { return speedtf_.lock(); }

private:
    std::weak_ptr<platform::ui::TextField> speedtf_;
};

}  // namespace tracker
