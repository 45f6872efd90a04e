#pragma once

namespace platform {

// A position on the earth in degrees, as the service and the map kit give it.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

}  // namespace platform
