#pragma once

#include <cstdint>

#include "platform/map/PointAnnotation.h"

namespace tracker {

// The `route node type` of a route node.
enum RouteNodeType : std::int32_t {
    kRouteNodeStart = 0,
    kRouteNodeEnd = 1,
    kRouteNodeBus = 2,
    kRouteNodeRail = 3,
    kRouteNodeStep = 4,
    kRouteNodeWaypoint = 5,
};

// A node of a driving route on the map: its kind, and the clockwise turn of its image in degrees.
// The two route screens each have their own kind of node (RouteAnnotation, RouteAnnotations),
// so that neither takes the other's nodes for its own.
class RouteNodeAnnotation : public platform::map::PointAnnotation {
public:
    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    std::int32_t degree() const { return degree_; }
    void setDegree(std::int32_t degree) { degree_ = degree; }

private:
    std::int32_t type_ = 0;
    std::int32_t degree_ = 0;
};

}  // namespace tracker
