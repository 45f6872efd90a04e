#include "platform/kits/MapKit.h"

#include <mutex>

#include "platform/kits/MapKitStandin.h"

namespace platform::kits {

namespace {

std::mutex installMutex;
std::shared_ptr<MapKit> installed;

}  // namespace

MapKit& mapKit() {
    std::lock_guard lock(installMutex);
    if (!installed) installed = std::make_shared<MapKitStandin>();
    return *installed;
}

void installMapKit(std::shared_ptr<MapKit> kit) {
    std::lock_guard lock(installMutex);
    installed = std::move(kit);
}

}  // namespace platform::kits
