#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// A text panel with the distance and range line only.
class RunViewNew : public platform::ui::View {
public:
    explicit RunViewNew(double width);

    const std::shared_ptr<platform::ui::Label>& power() const { return power_; }

private:
    std::shared_ptr<platform::ui::Label> power_;
};

}  // namespace tracker
