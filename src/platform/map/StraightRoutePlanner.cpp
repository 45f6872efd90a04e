/*
 * Plans a driving route without road data. It checks that both ends lie on the earth, then posts a
 * result to the main loop with one route of two straight steps that meet at the midpoint in map
 * points.
 */
#include "platform/map/StraightRoutePlanner.h"

#include <cmath>
#include <numbers>

#include "platform/core/RunLoop.h"

namespace platform::map {

namespace {

// NaN and infinities fail isfinite; the bounds are inclusive, so the poles and ±180 pass.
bool onEarth(Coordinate c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
           std::abs(c.longitude) <= 180;
}

// The heading from one map point to another in twelfths of a turn, clockwise from north.
int direction(MapPoint from, MapPoint to) {
    if (from == to) return 0;
    // The arguments are the east offset and the northward offset (y grows south), giving degrees
    // clockwise from north in -180..180.
    const double degrees = std::atan2(to.x - from.x, from.y - to.y) * 180 / std::numbers::pi;
    // Due east: 90/30 rounds to 3; due west: -3, which the modulo below turns into 9; due south:
    // ±180 becomes 6.
    const long twelfths = std::lround(degrees / 30);
    return static_cast<int>(((twelfths % 12) + 12) % 12);
}

}  // namespace

DrivingRoute StraightRoutePlanner::straightRoute(Coordinate from, Coordinate to) {
    const auto a = WebMercator::mapPointForCoordinate(from);
    const auto b = WebMercator::mapPointForCoordinate(to);
    // The midpoint is taken in map points, not coordinates, so it lies on the straight line as
    // drawn.
    const MapPoint half{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const auto middle = WebMercator::coordinateForMapPoint(half);
    const int heading = direction(a, b);
    // Both steps share one heading; the first runs from the start to the midpoint, the second from
    // the midpoint to the end.
    return {from, to, {{from, "出发", heading, {a, half}}, {middle, "到达终点", heading, {half, b}}}, {}};
}

bool StraightRoutePlanner::planDrivingRoute(Coordinate from, Coordinate to, Completion done) {
    if (!onEarth(from) || !onEarth(to)) return false;
    // The route is built now, but the completion runs on a later turn of the main loop, so true is
    // returned before done is called.
    mainLoop().post([route = straightRoute(from, to), done = std::move(done)] {
        // An empty completion is skipped.
        if (done) done(DrivingRouteResult{{route}}, kRouteSearchNoError);
    });
    return true;
}

}  // namespace platform::map
