#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

// A spinner; hidden while stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(Rect frame = {});

    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);

private:
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace platform::ui
