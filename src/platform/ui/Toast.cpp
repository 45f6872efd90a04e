/*
 * Shows toast messages one at a time from a single static queue. The queue holds the toast on
 * screen, the timer that hides it and the entries still waiting. show appends an entry and calls
 * showNext, which drops an orphaned toast, builds the next Toast, places it in the key window and
 * arms a main-loop timer. That timer removes its toast and calls showNext again, so the queue
 * drains in order. The constructor sizes the box from the text measured at the wrap width and from
 * the optional image.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/TextMeasure.h"

namespace platform::ui {

namespace {

// Text wraps at 240 points; the padding surrounds the content and the gap separates the image from
// the text.
constexpr double kMaxTextWidth = 240;
constexpr double kPadding = 12;
constexpr double kImageGap = 8;

struct Entry {
    std::string text;
    Duration duration;
    std::optional<std::string> image;
    Toast::Position position;
};

struct Queue {
    std::shared_ptr<Toast> shown;
    std::shared_ptr<Timer> timer;
    std::deque<Entry> waiting;
};

// The image's size in points, narrowed (keeping its shape) to the width of the text area.
std::optional<Size> imageSize(const std::string& name) {
    const auto image = ImageStore::shared().image(name);
    if (!image) return std::nullopt;
    const Size size = image->size();
    // Only shrinks: a 480x100 image becomes 240x50, while a 100x100 image stays as it is.
    const double shrink = std::min(1.0, kMaxTextWidth / size.width);
    return Size{size.width * shrink, size.height * shrink};
}

Queue& queue() {
    static Queue q;
    return q;
}

// A toast whose run loop went away (a test installed another) would never hide: drop it.
void dropOrphan() {
    auto& q = queue();
    // A toast on screen without a valid timer has no way to hide, so it is dropped.
    if (q.shown && !(q.timer && q.timer->isValid())) {
        q.shown->removeFromSuperview();
        q.shown.reset();
        q.timer.reset();
    }
}

void showNext() {
    auto& q = queue();
    dropOrphan();
    // Only one toast is up at a time; a waiting entry stays queued until the slot is empty.
    if (q.shown || q.waiting.empty()) return;
    auto [text, duration, image, position] = std::move(q.waiting.front());
    q.waiting.pop_front();
    auto toast = std::make_shared<Toast>(std::move(text), duration, std::move(image), position);
    q.shown = toast;
    // Only when showInKeyWindow answers true is the toast positioned against its superview. Either
    // way it holds the slot and gets a timer.
    if (showInKeyWindow(toast, false)) {
        const Rect area = toast->superview()->bounds();
        Point center = area.center();
        if (position == Toast::Position::Bottom) {
            // In a window 480 tall, a toast 60 tall is centred at y 480 − 50 − 30 = 400.
            center.y = area.height - Toast::kBottomMargin - toast->frame().height / 2;
        }
        toast->setCenter(center);
    }
    // The weak capture keeps the timer from holding the toast alive. After clear() or a later
    // toast, the identity check turns the callback into a no-op.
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

Toast::Toast(std::string text, Duration duration, std::optional<std::string> image, Position position)
    : duration_(duration), position_(position), label_(std::make_shared<Label>(Rect{}, std::move(text))) {
    const Font font = Font::system(14);
    const Size textSize = TextMeasure::sizeOf(label_->text(), font, {kMaxTextWidth, 0});
    const auto picture = image ? imageSize(*image) : std::nullopt;
    const Size shown = picture.value_or(Size{});
    // The gap appears only when there is both an image and text. For a 240x50 image and a 200x34
    // text, the frame is 264 x (50 + 8 + 34 + 24) = 264 x 116, and the label sits at x 12 + 20 =
    // 32.
    const double gap = picture && textSize.height > 0 ? kImageGap : 0;
    const double width = std::max(textSize.width, shown.width);
    setFrame({0, 0, width + 2 * kPadding, shown.height + gap + textSize.height + 2 * kPadding});
    setBackgroundColor(Color::rgb(0, 0, 0, 0.8));
    setCornerRadius(8);
    setUserInteractionEnabled(false);
    if (picture) {
        imageView_ = std::make_shared<ImageView>(
            Rect{kPadding + (width - shown.width) / 2, kPadding, shown.width, shown.height}, std::move(image));
        addSubview(imageView_);
    }
    label_->setFrame({kPadding + (width - textSize.width) / 2, kPadding + shown.height + gap, textSize.width,
                      textSize.height});
    label_->setFont(font);
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    // Zero lines lets the label show every wrapped line that was measured.
    label_->setNumberOfLines(0);
    addSubview(label_);
}

void Toast::show(std::string text, Duration duration, std::optional<std::string> image, Position position) {
    queue().waiting.push_back({std::move(text), duration, std::move(image), position});
    showNext();
}

std::shared_ptr<Toast> Toast::current() {
    // Calling showNext here means an orphan is dropped and the next waiting toast appears before
    // the answer is given.
    showNext();  // after an orphan is dropped the queue moves on
    return queue().shown;
}

std::deque<std::string> Toast::pending() {
    std::deque<std::string> texts;
    for (const auto& entry : queue().waiting) texts.push_back(entry.text);
    return texts;
}

void Toast::clear() {
    auto& q = queue();
    // The timer is invalidated before the queue is reset so that its callback cannot hide or
    // advance anything afterwards.
    if (q.timer) q.timer->invalidate();
    if (q.shown) q.shown->removeFromSuperview();
    q = Queue{};
}

}  // namespace platform::ui
