/*
 * Holds the installed map kit in a seam and makes a MapKitStandin on first use when none was
 * installed.
 */
#include "platform/kits/MapKit.h"

#include "platform/core/Seam.h"
#include "platform/kits/MapKitStandin.h"

namespace platform::kits {

namespace {
constinit Seam<MapKit> seam;
}

MapKit& mapKit() {
    return seam.get([] { return std::make_shared<MapKitStandin>(); });
}

void installMapKit(std::shared_ptr<MapKit> kit) { seam.install(std::move(kit)); }

}  // namespace platform::kits
