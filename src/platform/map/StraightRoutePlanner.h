#pragma once

#include "platform/map/RoutePlanner.h"

namespace platform::map {

// The program's planner: there is no road data, so the route is the straight line from start to
// end in two steps that meet half way. A position off the earth is not sent.
class StraightRoutePlanner final : public RoutePlanner {
public:
    bool planDrivingRoute(Coordinate from, Coordinate to, Completion done) override;

    static DrivingRoute straightRoute(Coordinate from, Coordinate to);
};

}  // namespace platform::map
