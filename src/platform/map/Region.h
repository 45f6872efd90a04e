#pragma once

#include "platform/core/Coordinate.h"

namespace platform::map {

// The extent of a map region in degrees.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

// A centre and the spans around it.
struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

}  // namespace platform::map
