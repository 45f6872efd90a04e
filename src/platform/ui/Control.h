#pragma once

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum class ControlEvent { TouchDown, TouchUpInside, ValueChanged, EditingChanged };

// A view with target actions. An action receives the control that sent it (read its tag there
// rather than capturing the control, which would keep it alive).
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    using View::View;

    void addTarget(ControlEvent event, Action action);
    void removeTargets(ControlEvent event);
    // Runs the actions of the event, in the order added.
    void sendActions(ControlEvent event);
    bool hasActions(ControlEvent event) const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }
    void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    // Whether a user touch reaches it: enabled, interactive and shown.
    bool acceptsTouches() const;

private:
    std::vector<std::pair<ControlEvent, Action>> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
