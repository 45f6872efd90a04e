#pragma once

#include <cmath>
#include <optional>

#include "platform/core/Coordinate.h"
#include "service/records/Car.h"

namespace tracker {

// Where a device record (a live answer or a history point) says the device was fixed. A record
// whose latitude or longitude is missing, unreadable, 0, not finite or off the globe has no fix:
// it puts nothing on a map, and a history point joins no leg of the mileage.
class CarFix {
public:
    // Inline: the statistics read it for every point of a track.
    static std::optional<platform::Coordinate> of(const Car& record) {
        const double latitude = record.number(Car::latitude);
        const double longitude = record.number(Car::longitude);
        if (!usable(latitude, 90) || !usable(longitude, 180)) return std::nullopt;
        return platform::Coordinate{latitude, longitude};
    }

private:
    static bool usable(double value, double bound) {
        return std::isfinite(value) && value != 0 && std::fabs(value) <= bound;
    }
};

}  // namespace tracker
