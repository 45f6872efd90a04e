#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace tracker {

// A button that carries one object of its creator's; the button itself never reads it.
class QZDataButton : public platform::ui::Button {
public:
    using Button::Button;

    // A button with the frame, the title and the named background image for the normal state,
    // sending the action when a touch is released inside it.
    static std::shared_ptr<QZDataButton> dataButtonWithTilte(const std::string& title, platform::ui::Rect frame,
                                                             platform::ui::Control::Action action,
                                                             const std::string& background);

    const std::any& data() const { return data_; }
    void setData(std::any data) { data_ = std::move(data); }

private:
    std::any data_;
};

}  // namespace tracker
