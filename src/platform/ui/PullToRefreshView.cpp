/*
 * Moves the header through Stopped, Triggered and Loading: a pull arms it, a release while armed
 * starts loading, and stopAnimating returns it to Stopped. Every change goes through setState, so
 * the label always matches the state.
 */
#include "platform/ui/PullToRefreshView.h"

#include "platform/ui/Label.h"

namespace platform::ui {

namespace {
constexpr double kHeight = 60;
}

// The frame starts at y = -kHeight, so the header sits just above the content's origin; ScrollView
// later sets its width to its own.
PullToRefreshView::PullToRefreshView(std::function<void()> handler)
    : View(Rect{0, -kHeight, 320, kHeight}), handler_(std::move(handler)),
      label_(std::make_shared<Label>(Rect{0, 0, 320, kHeight})) {
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(label_);
    setState(State::Stopped);
}

std::string PullToRefreshView::stateText() const {
    switch (state_) {
        case State::Triggered:
            return "可以松手啦...";
        case State::Loading:
            return "拼命加载中...";
        case State::Stopped:
            break;
    }
    return "下拉刷新...";
}

void PullToRefreshView::setState(State s) {
    state_ = s;
    label_->setText(stateText());
}

void PullToRefreshView::userPull() {
    if (state_ == State::Stopped) setState(State::Triggered);
}

void PullToRefreshView::userRelease() {
    if (state_ == State::Triggered) startAnimating();
}

void PullToRefreshView::startAnimating() {
    // A second start while already loading does not run the handler again.
    if (state_ == State::Loading) return;
    setState(State::Loading);
    // Holds a strong reference while the handler runs, in case the handler drops the last other
    // one.
    auto keep = weak_from_this().lock();
    if (handler_) handler_();
}

void PullToRefreshView::stopAnimating() { setState(State::Stopped); }

}  // namespace platform::ui
