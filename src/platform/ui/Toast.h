#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A short message in a dark rounded box near the middle of the key window. Toasts form one
// queue: each stays for its duration on the main loop, hides itself, then the next one shows.
class Toast : public View {
public:
    static constexpr std::chrono::seconds kDefaultDuration{2};

    // Queues the message; it shows at once when no toast is up.
    static void show(std::string text, Duration duration = kDefaultDuration);
    // The toast on screen, or null.
    static std::shared_ptr<Toast> current();
    // The texts still waiting, in order.
    static std::deque<std::string> pending();
    // Drops the toast on screen and the queue (a new window, a test's clean start).
    static void clear();

    Toast(std::string text, Duration duration);

    const std::string& text() const { return label_->text(); }
    Duration duration() const { return duration_; }

private:
    Duration duration_;
    std::shared_ptr<Label> label_;
};

}  // namespace platform::ui
