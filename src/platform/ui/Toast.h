#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A short message in a dark rounded box in the middle of the key window or near its bottom, with
// an image of the image store above it when one is given. Toasts form one queue: each stays for
// its duration on the main loop, hides itself, then the next one shows.
class Toast : public View {
public:
    enum class Position { Center, Bottom };

    static constexpr std::chrono::seconds kDefaultDuration{2};
    // The gap between a bottom toast and the bottom of the window.
    static constexpr double kBottomMargin = 50;

    // Queues the message; it shows at once when no toast is up. An image the store does not
    // hold shows as no image.
    static void show(std::string text, Duration duration = kDefaultDuration,
                     std::optional<std::string> image = std::nullopt, Position position = Position::Center);
    // The toast on screen, or null.
    static std::shared_ptr<Toast> current();
    // The texts still waiting, in order.
    static std::deque<std::string> pending();
    // Drops the toast on screen and the queue (a new window, a test's clean start).
    static void clear();

    Toast(std::string text, Duration duration, std::optional<std::string> image = std::nullopt,
          Position position = Position::Center);

    const std::string& text() const { return label_->text(); }
    Duration duration() const { return duration_; }
    Position position() const { return position_; }
    // The view of the image, or null when the toast shows none.
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

private:
    Duration duration_;
    Position position_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace platform::ui
