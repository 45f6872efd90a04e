/*
 * A table footer that spins an indicator while a load runs. Each start sets loading_ and calls the
 * handler once, and stopAnimating makes the next start possible.
 */
#include "platform/ui/InfiniteScrollingView.h"

#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

namespace {
constexpr double kHeight = 60;
}

InfiniteScrollingView::InfiniteScrollingView(std::function<void()> handler)
    : View(Rect{0, 0, 320, kHeight}), handler_(std::move(handler)),
      indicator_(std::make_shared<ActivityIndicatorView>(Rect{150, 20, 20, 20})) {
    addSubview(indicator_);
}

void InfiniteScrollingView::userReachBottom() {
    if (!loading_ && !isHidden()) startAnimating();
}

void InfiniteScrollingView::startAnimating() {
    if (loading_) return;
    loading_ = true;
    indicator_->startAnimating();
    // Holds the view alive while the handler runs, even if the handler drops its last owner.
    auto keep = weak_from_this().lock();
    if (handler_) handler_();
}

void InfiniteScrollingView::stopAnimating() {
    loading_ = false;
    indicator_->stopAnimating();
}

}  // namespace platform::ui
