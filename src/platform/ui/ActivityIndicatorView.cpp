/*
 * Tracks a spinner's running state and shows or hides the view to match.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(Rect frame) : View(frame) { setHidden(true); }

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // A stopped spinner hides at once when h turns on; a running one stays shown either way.
    setHidden(h && !animating_);
}

}  // namespace platform::ui
