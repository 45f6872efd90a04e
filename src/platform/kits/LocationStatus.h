#pragma once

namespace platform::kits {

// Whether the application may locate the phone.
enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

// Why locating failed, with the phone's codes.
enum class LocationError {
    LocationUnknown = 0,  // no position for now
    Denied = 1,           // the user refused access
    Network = 2,          // the network used for locating is unavailable
};

}  // namespace platform::kits
