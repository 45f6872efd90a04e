#pragma once

#include "platform/core/Coordinate.h"
#include "platform/map/Region.h"
#include "platform/ui/Geometry.h"

namespace platform::map {

// A position on the flat Web Mercator world, in points at zoom level 20 (the world is
// 256 x 2^20 points wide; x grows eastwards, y southwards).
struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

// The projection the map draws with: at zoom level z the world is 256 x 2^z points wide.
class WebMercator {
public:
    static constexpr double kTileSize = 256;
    static constexpr double kMapPointZoom = 20;
    // Latitudes beyond this do not fit the square world.
    static constexpr double kMaxLatitude = 85.05112877980659;
    static constexpr double kEarthRadiusMeters = 6378137;

    static MapPoint mapPointForCoordinate(Coordinate c);
    static Coordinate coordinateForMapPoint(MapPoint p);
    // The world's width in points at the zoom level.
    static double worldSize(double zoomLevel);

    // The region a view of the size shows around the centre at the zoom level.
    static CoordinateRegion regionForZoom(Coordinate center, double zoomLevel, ui::Size viewSize);
    // The (fractional, unclamped) zoom level at which the region's both spans fit the view.
    static double zoomForRegion(const CoordinateRegion& region, ui::Size viewSize);
    // The (fractional, unclamped) zoom level at which a ground distance at the latitude spans the
    // points.
    static double zoomForDistance(double meters, double latitude, double points);

    // Where the coordinate lies in a view of the size centred on the centre, and back.
    static ui::Point pointForCoordinate(Coordinate c, Coordinate center, double zoomLevel, ui::Size viewSize);
    static Coordinate coordinateForPoint(ui::Point p, Coordinate center, double zoomLevel, ui::Size viewSize);
};

}  // namespace platform::map
