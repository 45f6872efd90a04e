#pragma once

#include <vector>

#include "platform/core/Coordinate.h"
#include "platform/kits/LocationStatus.h"

namespace platform::kits {

class LocationManager;

// Reports of the phone's location manager; the manager is passed first, as the sender. Every
// call is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // The newest position last.
    virtual void didUpdateLocations(LocationManager& /*manager*/, const std::vector<Coordinate>& /*locations*/) {}
    virtual void didFailWithError(LocationManager& /*manager*/, LocationError /*error*/) {}
    virtual void didChangeAuthorizationStatus(LocationManager& /*manager*/, AuthorizationStatus /*status*/) {}
};

}  // namespace platform::kits
