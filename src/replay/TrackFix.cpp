/*
 * Gives a history point a map coordinate only when its latitude and longitude are finite, nonzero
 * and within ±90 and ±180 degrees.
 */
#include "replay/TrackFix.h"

#include <cmath>

namespace tracker {

std::optional<platform::Coordinate> TrackFix::of(const Car& point) {
    const double latitude = point.number(Car::latitude);
    const double longitude = point.number(Car::longitude);
    const auto usable = [](double value, double bound) {
        // Exactly 0 counts as missing, so a point on the equator or prime meridian has no fix.
        return std::isfinite(value) && value != 0 && std::fabs(value) <= bound;
    };
    if (!usable(latitude, 90) || !usable(longitude, 180)) return std::nullopt;
    return platform::Coordinate{latitude, longitude};
}

}  // namespace tracker
