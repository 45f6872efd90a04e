#include "platform/map/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::map {

namespace {

constexpr double kPi = std::numbers::pi;

double radians(double degrees) { return degrees * kPi / 180; }
double degrees(double radians) { return radians * 180 / kPi; }

// Position on the unit world: 0..1 from west to east and from north to south.
double unitX(double longitude) { return (longitude + 180) / 360; }
double unitY(double latitude) {
    const double phi = radians(std::clamp(latitude, -WebMercator::kMaxLatitude, WebMercator::kMaxLatitude));
    return (1 - std::log(std::tan(kPi / 4 + phi / 2)) / kPi) / 2;
}
double longitudeAt(double x) { return x * 360 - 180; }
double latitudeAt(double y) { return degrees(std::atan(std::sinh(kPi * (1 - 2 * y)))); }

// The height on the unit world of a latitude span centred on the latitude.
double unitHeight(double latitude, double span) { return unitY(latitude - span / 2) - unitY(latitude + span / 2); }

// The latitude span, centred on the latitude, that is the height on the unit world: the inverse
// of unitHeight, which grows with the span, found by halving (bounded by the world's edge).
double latitudeSpanFor(double latitude, double height) {
    double low = 0;
    double high = 2 * (WebMercator::kMaxLatitude - std::abs(latitude));
    if (high <= 0 || unitHeight(latitude, high) <= height) return std::max(high, 0.0);
    for (int i = 0; i < 64; ++i) {
        const double mid = (low + high) / 2;
        (unitHeight(latitude, mid) < height ? low : high) = mid;
    }
    return (low + high) / 2;
}

}  // namespace

double WebMercator::worldSize(double zoomLevel) { return kTileSize * std::exp2(zoomLevel); }

MapPoint WebMercator::mapPointForCoordinate(Coordinate c) {
    const double size = worldSize(kMapPointZoom);
    return {unitX(c.longitude) * size, unitY(c.latitude) * size};
}

Coordinate WebMercator::coordinateForMapPoint(MapPoint p) {
    const double size = worldSize(kMapPointZoom);
    return {latitudeAt(p.y / size), longitudeAt(p.x / size)};
}

CoordinateRegion WebMercator::regionForZoom(Coordinate center, double zoomLevel, ui::Size viewSize) {
    return {center, {latitudeSpanFor(center.latitude, viewSize.height / worldSize(zoomLevel)),
                     viewSize.width / worldSize(zoomLevel) * 360}};
}

double WebMercator::zoomForRegion(const CoordinateRegion& region, ui::Size viewSize) {
    constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    const double lon = region.span.longitudeDelta;
    const double byWidth = lon > 0 ? std::log2(viewSize.width * 360 / (kTileSize * lon)) : kUnbounded;
    const double height = unitHeight(region.center.latitude, region.span.latitudeDelta);
    const double byHeight = height > 0 ? std::log2(viewSize.height / (kTileSize * height)) : kUnbounded;
    return std::min(byWidth, byHeight);
}

double WebMercator::zoomForDistance(double meters, double latitude, double points) {
    // Web Mercator stretches the ground by 1/cos(latitude).
    const double phi = radians(std::clamp(latitude, -kMaxLatitude, kMaxLatitude));
    return std::log2(points * 2 * kPi * kEarthRadiusMeters * std::cos(phi) / (meters * kTileSize));
}

ui::Point WebMercator::pointForCoordinate(Coordinate c, Coordinate center, double zoomLevel, ui::Size viewSize) {
    const double size = worldSize(zoomLevel);
    return {(unitX(c.longitude) - unitX(center.longitude)) * size + viewSize.width / 2,
            (unitY(c.latitude) - unitY(center.latitude)) * size + viewSize.height / 2};
}

Coordinate WebMercator::coordinateForPoint(ui::Point p, Coordinate center, double zoomLevel, ui::Size viewSize) {
    const double size = worldSize(zoomLevel);
    return {latitudeAt(unitY(center.latitude) + (p.y - viewSize.height / 2) / size),
            longitudeAt(unitX(center.longitude) + (p.x - viewSize.width / 2) / size)};
}

}  // namespace platform::map
