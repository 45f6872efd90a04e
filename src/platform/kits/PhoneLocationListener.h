#pragma once

#include "platform/kits/LocationStatus.h"

namespace platform::kits {

// Told of the phone's location changes (see PhoneLocation). Every call is optional.
class PhoneLocationListener {
public:
    virtual ~PhoneLocationListener() = default;
    virtual void phonePositionChanged() {}
    virtual void phoneHeadingChanged() {}
    virtual void phoneLocationFailed(LocationError /*error*/) {}
    virtual void authorizationChanged(AuthorizationStatus /*status*/) {}
};

}  // namespace platform::kits
