#pragma once

#include "platform/map/UserLocation.h"

namespace platform::map {

// Reports of the map kit's user-location service. Every call is optional.
class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void willStartLocatingUser() {}
    virtual void didUpdateUserLocation(const UserLocation& /*location*/) {}
    virtual void didUpdateUserHeading(const UserLocation& /*location*/) {}
};

}  // namespace platform::map
