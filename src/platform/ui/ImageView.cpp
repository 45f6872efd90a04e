/*
 * Runs an image view's frame animation on the main loop. startAnimating records a start time and,
 * for a finite count, sets a timer to stop once every cycle has played. displayedImage works out
 * the current frame from the time elapsed since that start.
 */
#include "platform/ui/ImageView.h"

#include "platform/core/RunLoop.h"

namespace platform::ui {

ImageView::ImageView(Rect frame, std::optional<std::string> image) : View(frame), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

ImageView::~ImageView() {
    if (animationEnd_) animationEnd_->invalidate();
}

void ImageView::startAnimating() {
    stopAnimating();
    if (animationImages_.empty() || animationDuration_ <= Duration::zero()) return;
    animationStart_ = mainLoop().now();
    // A count of zero or less plays without end, so no stopping timer is set.
    if (animationRepeatCount_ <= 0) return;
    // The timer holds the view weakly, so a destroyed view is neither kept alive nor touched.
    std::weak_ptr<View> weak = weak_from_this();
    animationEnd_ = mainLoop().after(animationDuration_ * animationRepeatCount_, [weak] {
        if (auto view = std::static_pointer_cast<ImageView>(weak.lock())) view->stopAnimating();
    });
}

void ImageView::stopAnimating() {
    animationStart_.reset();
    if (animationEnd_) animationEnd_->invalidate();
    animationEnd_.reset();
}

std::optional<std::string> ImageView::displayedImage() const {
    if (!animationStart_) return image_;
    const auto count = static_cast<Duration::rep>(animationImages_.size());
    const auto elapsed = mainLoop().now() - *animationStart_;
    // In the Duration's ticks: with 4 frames, a 1000-tick cycle and 2300 ticks elapsed,
    // 2300*4/1000 is 9, and 9 % 4 shows frame 1.
    const auto index = (elapsed.count() * count / animationDuration_.count()) % count;
    return animationImages_[static_cast<std::size_t>(index)];
}

}  // namespace platform::ui
