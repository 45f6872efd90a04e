#pragma once

#include <functional>

namespace platform::ui {

class View;

// A tap or long-press recogniser attached to a view; its action receives the recogniser, whose
// view() is the view it is attached to.
class GestureRecognizer {
public:
    enum class Kind { Tap, LongPress };
    enum class State { Possible, Began, Ended };
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer(Kind kind, Action action);

    Kind kind() const { return kind_; }
    State state() const { return state_; }
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    View* view() const { return view_; }

    // What the user's gesture does: a tap ends at once; a long press begins, then ends.
    void recognize();

private:
    friend class View;
    void fire(State s);

    Kind kind_;
    Action action_;
    State state_ = State::Possible;
    int taps_ = 1;
    bool enabled_ = true;
    View* view_ = nullptr;
};

}  // namespace platform::ui
