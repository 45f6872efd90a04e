#include "platform/ui/Toast.h"

#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/TextMeasure.h"

namespace platform::ui {

namespace {

constexpr double kMaxTextWidth = 240;
constexpr double kPadding = 12;

struct Queue {
    std::shared_ptr<Toast> shown;
    std::shared_ptr<Timer> timer;
    std::deque<std::pair<std::string, Duration>> waiting;
};

Queue& queue() {
    static Queue q;
    return q;
}

// A toast whose run loop went away (a test installed another) would never hide: drop it.
void dropOrphan() {
    auto& q = queue();
    if (q.shown && !(q.timer && q.timer->isValid())) {
        q.shown->removeFromSuperview();
        q.shown.reset();
        q.timer.reset();
    }
}

void showNext() {
    auto& q = queue();
    dropOrphan();
    if (q.shown || q.waiting.empty()) return;
    auto [text, duration] = std::move(q.waiting.front());
    q.waiting.pop_front();
    auto toast = std::make_shared<Toast>(std::move(text), duration);
    q.shown = toast;
    if (showInKeyWindow(toast, false)) toast->setCenter(toast->superview()->bounds().center());
    q.timer = mainLoop().after(duration, [shown = std::weak_ptr<Toast>(toast)] {
        auto& current = queue();
        auto hiding = shown.lock();
        if (!hiding || hiding != current.shown) return;  // cleared meanwhile
        hiding->removeFromSuperview();
        current.shown.reset();
        current.timer.reset();
        showNext();
    });
}

}  // namespace

Toast::Toast(std::string text, Duration duration)
    : duration_(duration), label_(std::make_shared<Label>(Rect{}, std::move(text))) {
    const Font font = Font::system(14);
    const Size textSize = TextMeasure::sizeOf(label_->text(), font, {kMaxTextWidth, 0});
    setFrame({0, 0, textSize.width + 2 * kPadding, textSize.height + 2 * kPadding});
    setBackgroundColor(Color::rgb(0, 0, 0, 0.8));
    setCornerRadius(8);
    setUserInteractionEnabled(false);
    label_->setFrame({kPadding, kPadding, textSize.width, textSize.height});
    label_->setFont(font);
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    addSubview(label_);
}

void Toast::show(std::string text, Duration duration) {
    queue().waiting.emplace_back(std::move(text), duration);
    showNext();
}

std::shared_ptr<Toast> Toast::current() {
    showNext();  // after an orphan is dropped the queue moves on
    return queue().shown;
}

std::deque<std::string> Toast::pending() {
    std::deque<std::string> texts;
    for (const auto& [text, duration] : queue().waiting) texts.push_back(text);
    return texts;
}

void Toast::clear() {
    auto& q = queue();
    if (q.timer) q.timer->invalidate();
    if (q.shown) q.shown->removeFromSuperview();
    q = Queue{};
}

}  // namespace platform::ui
