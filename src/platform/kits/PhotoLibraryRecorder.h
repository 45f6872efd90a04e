#pragma once

#include <vector>

#include "platform/kits/PhotoLibrary.h"

namespace platform::kits {

// A photo library for tests: available as the test sets it; every source asked for is recorded.
class PhotoLibraryRecorder final : public PhotoLibrary {
public:
    bool isSourceTypeAvailable(ImagePickerSourceType source) const override {
        asked_.push_back(source);
        return available;
    }
    const std::vector<ImagePickerSourceType>& asked() const { return asked_; }

    bool available = true;

private:
    mutable std::vector<ImagePickerSourceType> asked_;
};

}  // namespace platform::kits
