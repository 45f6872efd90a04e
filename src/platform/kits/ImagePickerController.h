#pragma once

#include <memory>

#include "platform/kits/PhotoLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace platform::kits {

class ImagePickerController;

// Told of the picture the user chose, as it was picked (not edited).
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController(ImagePickerController& picker, const ui::Image& originalImage) = 0;
};

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal };

// The system's picker of a picture from the photo library, presented over a screen. A chosen
// picture goes to the delegate, which dismisses the picker; "取消" dismisses it with nothing chosen.
class ImagePickerController : public ui::ViewController {
public:
    void viewDidLoad() override;
    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType source) { sourceType_ = source; }
    ModalTransitionStyle modalTransitionStyle() const { return transition_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transition_ = style; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // What the user's choice of a picture does.
    void pick(const ui::Image& picture);

private:
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    ModalTransitionStyle transition_ = ModalTransitionStyle::CoverVertical;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform::kits
