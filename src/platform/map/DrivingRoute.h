#pragma once

#include <string>
#include <vector>

#include "platform/core/Coordinate.h"
#include "platform/map/WebMercator.h"

namespace platform::map {

// One step of a driving route: where it starts, what to do there, which way it heads (0 to 11,
// in steps of 30 degrees clockwise from north) and the points of its line.
struct RouteStep {
    Coordinate entrance;
    std::string entranceInstruction;
    int direction = 0;
    std::vector<MapPoint> points;
};

// A place the route passes on the way.
struct RouteWaypoint {
    Coordinate location;
    std::string name;
};

struct DrivingRoute {
    Coordinate starting;
    Coordinate terminal;
    std::vector<RouteStep> steps;
    std::vector<RouteWaypoint> waypoints;
};

// The answer to a driving search: the routes found, best first.
struct DrivingRouteResult {
    std::vector<DrivingRoute> routes;
};

// The search's error codes.
enum RouteSearchError : int {
    kRouteSearchNoError = 0,
    kRouteSearchNotFound = 1,
    kRouteSearchNetworkError = 2,
};

}  // namespace platform::map
