#pragma once

#include <functional>
#include <memory>

#include "platform/core/Coordinate.h"
#include "platform/map/DrivingRoute.h"

namespace platform::map {

// Where driving routes come from: the program's straight-line planner, or a script in tests.
class RoutePlanner {
public:
    using Completion = std::function<void(const DrivingRouteResult& result, int errorCode)>;
    virtual ~RoutePlanner() = default;
    // False when the request could not be sent; otherwise the completion runs later, once.
    virtual bool planDrivingRoute(Coordinate from, Coordinate to, Completion done) = 0;
};

// The installed planner: StraightRoutePlanner unless another was installed.
RoutePlanner& routePlanner();
void installRoutePlanner(std::shared_ptr<RoutePlanner> planner);

}  // namespace platform::map
