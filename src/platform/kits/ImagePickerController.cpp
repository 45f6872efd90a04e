#include "platform/kits/ImagePickerController.h"

namespace platform::kits {

void ImagePickerController::pick(const ui::Image& picture) {
    if (auto delegate = delegate_.lock()) delegate->imagePickerController(*this, picture);
}

}  // namespace platform::kits
