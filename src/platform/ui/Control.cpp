/*
 * Keeps an ordered list of event and action pairs, and sendActions runs the ones that match an
 * event. A touch counts only if every ancestor allows interaction and the control is enabled and
 * visible.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace platform::ui {

void Control::addTarget(ControlEvent event, Action action) {
    // An empty action is dropped, so sendActions never calls an empty function.
    if (action) actions_.emplace_back(event, std::move(action));
}

void Control::removeTargets(ControlEvent event) {
    std::erase_if(actions_, [event](const auto& a) { return a.first == event; });
}

void Control::sendActions(ControlEvent event) {
    // Copies: an action may add or remove actions, or drop the last reference to this control.
    auto keep = weak_from_this().lock();
    // Because the list is copied, actions added while sending do not run this time, and actions
    // removed while sending still do.
    auto actions = actions_;
    for (auto& [e, action] : actions) {
        if (e == event) action(*this);
    }
}

bool Control::hasActions(ControlEvent event) const {
    return std::any_of(actions_.begin(), actions_.end(), [event](const auto& a) { return a.first == event; });
}

bool Control::acceptsTouches() const {
    // Walks from this control up through each superview. One non-interactive ancestor blocks
    // touches.
    for (const View* v = this; v; v = v->superview()) {
        if (!v->isUserInteractionEnabled()) return false;
    }
    return enabled_ && isVisibleInTree();
}

}  // namespace platform::ui
