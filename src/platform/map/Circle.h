#pragma once

#include "platform/core/Coordinate.h"
#include "platform/map/Overlay.h"

namespace platform::map {

// A circle on the ground: a centre and a radius in metres.
class Circle : public Overlay {
public:
    Circle(Coordinate center, double radiusMeters) : center_(center), radius_(radiusMeters) {}

    Coordinate coordinate() const { return center_; }
    void setCoordinate(Coordinate c) { center_ = c; }
    double radius() const { return radius_; }
    void setRadius(double meters) { radius_ = meters; }

    std::string_view kind() const override { return "circle"; }

private:
    Coordinate center_;
    double radius_;
};

}  // namespace platform::map
