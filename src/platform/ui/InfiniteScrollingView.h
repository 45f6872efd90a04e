#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class ActivityIndicatorView;

// The footer below a table's last row: reaching the bottom runs the handler and spins the
// activity indicator until stopAnimating.
class InfiniteScrollingView : public View {
public:
    explicit InfiniteScrollingView(std::function<void()> handler);

    bool isLoading() const { return loading_; }
    const std::shared_ptr<ActivityIndicatorView>& activityIndicator() const { return indicator_; }

    // The user scrolled to the bottom. Nothing happens while already loading.
    void userReachBottom();
    void startAnimating();
    void stopAnimating();

private:
    std::function<void()> handler_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    bool loading_ = false;
};

}  // namespace platform::ui
