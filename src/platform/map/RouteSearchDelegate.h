#pragma once

#include "platform/map/DrivingRoute.h"

namespace platform::map {

class RouteSearch;

// Told the outcome of a driving search: the result, and an error code (kRouteSearchNoError
// when a route was found).
class RouteSearchDelegate {
public:
    virtual ~RouteSearchDelegate() = default;
    virtual void didGetDrivingRoute(RouteSearch& /*search*/, const DrivingRouteResult& /*result*/, int /*errorCode*/) {}
};

}  // namespace platform::map
