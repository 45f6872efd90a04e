#pragma once

#include <optional>

#include "platform/core/Coordinate.h"
#include "platform/map/Region.h"

namespace tracker {

// The box around a track's fixes, and the region that shows it with a margin.
class TrackRegion {
public:
    static constexpr double kMarginDegrees = 0.018;

    void widen(platform::Coordinate c);
    // None until a fix has been added.
    std::optional<platform::map::CoordinateRegion> region() const;

private:
    double minLatitude_ = 90;
    double maxLatitude_ = -90;
    double minLongitude_ = 180;
    double maxLongitude_ = -180;
    bool empty_ = true;
};

}  // namespace tracker
