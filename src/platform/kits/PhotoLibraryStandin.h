#pragma once

#include "platform/kits/PhotoLibrary.h"

namespace platform::kits {

// The program's photo library: the album is the picture files the user names in the open
// picker, so every source but the camera is there.
class PhotoLibraryStandin final : public PhotoLibrary {
public:
    bool isSourceTypeAvailable(ImagePickerSourceType source) const override {
        return source != ImagePickerSourceType::Camera;
    }
};

}  // namespace platform::kits
