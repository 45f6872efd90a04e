#pragma once

#include <cmath>
#include <optional>

#include "platform/core/Coordinate.h"
#include "service/records/Car.h"

namespace tracker {

// Where a history point was fixed. A point whose latitude or longitude is missing, unreadable,
// 0 or off the globe has no fix: it is still replayed but puts nothing on the map and joins no
// leg of the mileage.
class TrackFix {
public:
    // Inline: the statistics read it for every point of a track.
    static std::optional<platform::Coordinate> of(const Car& point) {
        const double latitude = point.number(Car::latitude);
        const double longitude = point.number(Car::longitude);
        if (!usable(latitude, 90) || !usable(longitude, 180)) return std::nullopt;
        return platform::Coordinate{latitude, longitude};
    }

private:
    static bool usable(double value, double bound) {
        return std::isfinite(value) && value != 0 && std::fabs(value) <= bound;
    }
};

}  // namespace tracker
