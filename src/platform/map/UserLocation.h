#pragma once

#include <optional>

#include "platform/core/Coordinate.h"

namespace platform::map {

// The phone's position and compass heading (degrees clockwise from north), each when known.
struct UserLocation {
    std::optional<Coordinate> location;
    std::optional<double> heading;
    bool operator==(const UserLocation&) const = default;
};

}  // namespace platform::map
