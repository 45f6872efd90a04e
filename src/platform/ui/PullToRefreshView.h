#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class Label;

// The header above a table that the user pulls down to refresh. Its label shows the state:
// "下拉刷新..." while pulling, "可以松手啦..." once far enough, "拼命加载中..." while loading.
// Releasing when far enough runs the handler; stopAnimating ends the loading.
class PullToRefreshView : public View {
public:
    enum class State { Stopped, Triggered, Loading };

    explicit PullToRefreshView(std::function<void()> handler);

    State state() const { return state_; }
    std::string stateText() const;

    // The user pulls far enough, then lets go.
    void userPull();
    void userRelease();
    // Starts loading as if released (runs the handler).
    void startAnimating();
    void stopAnimating();

private:
    void setState(State s);

    std::function<void()> handler_;
    std::shared_ptr<Label> label_;
    State state_ = State::Stopped;
};

}  // namespace platform::ui
