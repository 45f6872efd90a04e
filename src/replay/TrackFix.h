#pragma once

#include <optional>

#include "platform/core/Coordinate.h"
#include "service/records/Car.h"

namespace tracker {

// Where a history point was fixed. A point whose latitude or longitude is missing, unreadable,
// 0 or off the globe has no fix: it is still replayed but puts nothing on the map and joins no
// leg of the mileage.
class TrackFix {
public:
    static std::optional<platform::Coordinate> of(const Car& point);
};

}  // namespace tracker
