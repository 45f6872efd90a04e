#include "platform/ui/ImageView.h"

namespace platform::ui {

ImageView::ImageView(Rect frame, std::optional<std::string> image) : View(frame), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

}  // namespace platform::ui
