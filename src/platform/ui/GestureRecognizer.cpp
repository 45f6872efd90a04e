/*
 * recognize does nothing while the recogniser is disabled. Otherwise it fires Began then Ended for
 * a long press, or Ended alone for a tap, then resets the state to Possible.
 */
#include "platform/ui/GestureRecognizer.h"

#include <utility>

namespace platform::ui {

GestureRecognizer::GestureRecognizer(Kind kind, Action action) : kind_(kind), action_(std::move(action)) {}

void GestureRecognizer::fire(State s) {
    state_ = s;
    if (action_) {
        auto action = action_;  // the action may remove this recogniser
        action(*this);
    }
}

void GestureRecognizer::recognize() {
    if (!enabled_) return;
    if (kind_ == Kind::LongPress) fire(State::Began);
    fire(State::Ended);
    state_ = State::Possible;
}

}  // namespace platform::ui
