#pragma once

#include <memory>

namespace platform::kits {

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// The phone's photo library as a source of pictures for an image picker.
class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;
    // False when the source cannot be used (none, or access was refused).
    virtual bool isSourceTypeAvailable(ImagePickerSourceType source) const = 0;
};

// The installed library: PhotoLibraryStandin unless another was installed.
PhotoLibrary& photoLibrary();
void installPhotoLibrary(std::shared_ptr<PhotoLibrary> library);

}  // namespace platform::kits
