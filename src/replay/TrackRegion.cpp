/*
 * Grows a box over a track's fixes and turns it into a map region centred on the box, its spans
 * widened by the margin.
 */
#include "replay/TrackRegion.h"

#include <algorithm>

namespace tracker {

void TrackRegion::widen(platform::Coordinate c) {
    // The inverted starting bounds make the first fix both minimum and maximum.
    minLatitude_ = std::min(minLatitude_, c.latitude);
    maxLatitude_ = std::max(maxLatitude_, c.latitude);
    minLongitude_ = std::min(minLongitude_, c.longitude);
    maxLongitude_ = std::max(maxLongitude_, c.longitude);
    empty_ = false;
}

std::optional<platform::map::CoordinateRegion> TrackRegion::region() const {
    if (empty_) return std::nullopt;
    // Fixes at latitudes 30.0 and 30.1 give a centre latitude of 30.05 and a latitude span of
    // 0.118.
    return platform::map::CoordinateRegion{
        {(minLatitude_ + maxLatitude_) / 2, (minLongitude_ + maxLongitude_) / 2},
        {maxLatitude_ - minLatitude_ + kMarginDegrees, maxLongitude_ - minLongitude_ + kMarginDegrees}};
}

}  // namespace tracker
