/*
 * Converts between a polyline's coordinates and the map points it stores, projecting one point at
 * a time and keeping their order.
 */
#include "platform/map/Polyline.h"

namespace platform::map {

std::shared_ptr<Polyline> Polyline::withCoordinates(const std::vector<Coordinate>& coordinates) {
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    // The projection clamps latitudes to kMaxLatitude, so coordinates() gives back a pole-ward
    // latitude as that limit.
    for (const auto& c : coordinates) points.push_back(WebMercator::mapPointForCoordinate(c));
    return std::make_shared<Polyline>(std::move(points));
}

std::vector<Coordinate> Polyline::coordinates() const {
    std::vector<Coordinate> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(WebMercator::coordinateForMapPoint(p));
    return out;
}

}  // namespace platform::map
