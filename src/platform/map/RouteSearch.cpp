#include "platform/map/RouteSearch.h"

#include "platform/core/RunLoop.h"
#include "platform/map/RoutePlanner.h"

namespace platform::map {

bool RouteSearch::drivingSearch(Coordinate from, Coordinate to) {
    return routePlanner().planDrivingRoute(from, to, [weak = weak_from_this()](const DrivingRouteResult& result, int errorCode) {
        // Planners may finish on any thread; the outcome is always told on the main loop.
        mainLoop().post([weak, result, errorCode] {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate()) d->didGetDrivingRoute(*self, result, errorCode);
        });
    });
}

}  // namespace platform::map
