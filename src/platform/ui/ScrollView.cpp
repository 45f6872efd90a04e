/*
 * Stores scroll state and adds the pull-to-refresh header and the load-more view as subviews.
 * Adding either one again replaces the earlier one, and the load-more view is placed at the
 * content's bottom edge.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/PullToRefreshView.h"

namespace platform::ui {

ScrollView::ScrollView(Rect frame) : View(frame) {}

// The animated flag is ignored: the offset changes at once and didScroll_ runs on every call, even
// for the same point.
void ScrollView::setContentOffset(Point p, bool) {
    contentOffset_ = p;
    if (didScroll_) didScroll_(*this);
}

void ScrollView::addPullToRefreshWithActionHandler(std::function<void()> handler) {
    // Takes the old header out of the tree, so only one header remains.
    if (pullToRefresh_) pullToRefresh_->removeFromSuperview();
    pullToRefresh_ = std::make_shared<PullToRefreshView>(std::move(handler));
    Rect f = pullToRefresh_->frame();
    // The header keeps its own height and its place above the content, and takes the scroll view's
    // width at the time it is added.
    f.width = frame().width;
    pullToRefresh_->setFrame(f);
    addSubview(pullToRefresh_);
}

void ScrollView::addInfiniteScrollingWithActionHandler(std::function<void()> handler) {
    if (infiniteScrolling_) infiniteScrolling_->removeFromSuperview();
    infiniteScrolling_ = std::make_shared<InfiniteScrollingView>(std::move(handler));
    addSubview(infiniteScrolling_);
    placeInfiniteScrolling();
}

void ScrollView::placeInfiniteScrolling() {
    if (!infiniteScrolling_) return;
    Rect f = infiniteScrolling_->frame();
    f.x = 0;
    // Sits just below the content; setContentSize alone does not move it.
    f.y = contentSize_.height;
    f.width = frame().width;
    infiniteScrolling_->setFrame(f);
    // Brought to the front, so it draws after the content's subviews.
    bringSubviewToFront(infiniteScrolling_);
}

bool ScrollView::showsInfiniteScrolling() const { return infiniteScrolling_ && !infiniteScrolling_->isHidden(); }

void ScrollView::setShowsInfiniteScrolling(bool s) {
    if (infiniteScrolling_) infiniteScrolling_->setHidden(!s);
}

}  // namespace platform::ui
