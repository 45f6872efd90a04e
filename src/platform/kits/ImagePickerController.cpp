/*
 * Builds the picker's cancel button and passes a chosen picture on to the delegate. Nothing here
 * dismisses the picker after a pick; the delegate does that.
 */
#include "platform/kits/ImagePickerController.h"

#include "platform/ui/Button.h"

namespace platform::kits {

void ImagePickerController::viewDidLoad() {
    auto cancel = std::make_shared<ui::Button>(ui::Rect{0, 20, 60, 44}, ui::ButtonType::System);
    cancel->setTitle("取消");
    // The button captures a weak pointer so that the view holding it does not keep the controller
    // alive. shared_from_this requires the controller to be owned by a shared_ptr.
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    cancel->addTarget(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->dismissViewControllerAnimated(true);
    });
    view()->addSubview(cancel);
}

void ImagePickerController::pick(const ui::Image& picture) {
    if (auto delegate = delegate_.lock()) delegate->imagePickerController(*this, picture);
}

}  // namespace platform::kits
