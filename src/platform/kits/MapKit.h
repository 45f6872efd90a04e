#pragma once

#include <memory>

#include "platform/core/Secret.h"

namespace platform::kits {

// Told of the map kit's general state changes (network, permission). Both calls are optional.
class MapKitGeneralDelegate {
public:
    virtual ~MapKitGeneralDelegate() = default;
    virtual void onGetNetworkState(int /*error*/) {}
    virtual void onGetPermissionState(int /*error*/) {}
};

// The outside map kit's manager: started once with the map service's access key.
class MapKit {
public:
    virtual ~MapKit() = default;
    // False when the kit refuses to start; the delegate is held weakly.
    virtual bool start(const Secret& accessKey, std::weak_ptr<MapKitGeneralDelegate> generalDelegate) = 0;
};

// The installed map kit: MapKitStandin unless another was installed.
MapKit& mapKit();
void installMapKit(std::shared_ptr<MapKit> kit);

}  // namespace platform::kits
