#pragma once

#include <cmath>
#include <numbers>

#include "platform/map/MapView.h"
#include "platform/map/WebMercator.h"

namespace platform::map {

// Turns map points into the map view's points with one multiply and add each, so a long line
// costs no projection per point.
class MapProjection {
public:
    explicit MapProjection(const MapView& map)
        : center_(WebMercator::mapPointForCoordinate(map.centerCoordinate())),
          factor_(std::exp2(map.zoomLevel() - WebMercator::kMapPointZoom)),
          half_{map.bounds().width / 2, map.bounds().height / 2},
          pointsPerMeterAtEquator_(WebMercator::worldSize(map.zoomLevel()) /
                                   (2 * std::numbers::pi * WebMercator::kEarthRadiusMeters)) {}

    ui::Point point(MapPoint p) const { return {(p.x - center_.x) * factor_ + half_.x, (p.y - center_.y) * factor_ + half_.y}; }
    ui::Point point(Coordinate c) const { return point(WebMercator::mapPointForCoordinate(c)); }
    // Ground distance to points at the latitude: Web Mercator stretches by 1/cos(latitude).
    double points(double meters, double latitude) const {
        return meters * pointsPerMeterAtEquator_ / std::cos(latitude * std::numbers::pi / 180);
    }

private:
    MapPoint center_;
    double factor_;
    ui::Point half_;
    double pointsPerMeterAtEquator_;
};

}  // namespace platform::map
