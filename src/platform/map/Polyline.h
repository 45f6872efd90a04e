/*
 * A polyline overlay that stores its points as Web Mercator map points; it can be built from map
 * points or through withCoordinates, and read back as either.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Coordinate.h"
#include "platform/map/Overlay.h"
#include "platform/map/WebMercator.h"

namespace platform::map {

// A line through map points, in order.
class Polyline : public Overlay {
public:
    // Points are kept as given, so an empty or one-point line is accepted.
    explicit Polyline(std::vector<MapPoint> points) : points_(std::move(points)) {}
    static std::shared_ptr<Polyline> withCoordinates(const std::vector<Coordinate>& coordinates);

    const std::vector<MapPoint>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }
    // Recomputed from the stored map points at each call.
    std::vector<Coordinate> coordinates() const;

    std::string_view kind() const override { return "polyline"; }

private:
    std::vector<MapPoint> points_;
};

}  // namespace platform::map
