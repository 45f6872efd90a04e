/*
 * Declares ScrollView, a View that holds a content size, an offset and scrolling flags, and owns
 * an optional pull-to-refresh header and an optional load-more view through shared pointers. Every
 * setter other than setContentOffset only stores its value, while setContentOffset also runs the
 * didScroll callback. The two add methods build the helper views from a handler, and
 * placeInfiniteScrolling lets subclasses put the load-more view back under the content.
 */
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class PullToRefreshView;
class InfiniteScrollingView;

// A view whose content may be larger than its frame.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});

    const Size& contentSize() const { return contentSize_; }
    // Does not move the load-more view; placeInfiniteScrolling has to run for that.
    void setContentSize(Size s) { contentSize_ = s; }
    const Point& contentOffset() const { return contentOffset_; }
    // The animated flag is accepted and ignored.
    void setContentOffset(Point p, bool animated = false);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool e) { pagingEnabled_ = e; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
    // Called after every change of the offset.
    void setDidScroll(std::function<void(ScrollView&)> f) { didScroll_ = std::move(f); }

    // Pull-to-refresh above the content and load-more below it.
    void addPullToRefreshWithActionHandler(std::function<void()> handler);
    // Null until a handler is added.
    const std::shared_ptr<PullToRefreshView>& pullToRefreshView() const { return pullToRefresh_; }
    void addInfiniteScrollingWithActionHandler(std::function<void()> handler);
    const std::shared_ptr<InfiniteScrollingView>& infiniteScrollingView() const { return infiniteScrolling_; }
    bool showsInfiniteScrolling() const;
    // Has no effect before a load-more view is added.
    void setShowsInfiniteScrolling(bool s);

protected:
    // Places the load-more view under the content.
    void placeInfiniteScrolling();

private:
    Size contentSize_;
    Point contentOffset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    std::function<void(ScrollView&)> didScroll_;
    // Both helper views are also subviews; these pointers keep them reachable for state queries
    // and replacement.
    std::shared_ptr<PullToRefreshView> pullToRefresh_;
    std::shared_ptr<InfiniteScrollingView> infiniteScrolling_;
};

}  // namespace platform::ui
