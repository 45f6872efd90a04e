/*
 * Returns the installed photo library. The seam's factory gives a PhotoLibraryStandin when
 * installPhotoLibrary put none there.
 */
#include "platform/kits/PhotoLibrary.h"

#include "platform/core/Seam.h"
#include "platform/kits/PhotoLibraryStandin.h"

namespace platform::kits {

namespace {
constinit Seam<PhotoLibrary> seam;
}

PhotoLibrary& photoLibrary() {
    return seam.get([] { return std::make_shared<PhotoLibraryStandin>(); });
}

void installPhotoLibrary(std::shared_ptr<PhotoLibrary> library) { seam.install(std::move(library)); }

}  // namespace platform::kits
