#pragma once

#include <cstdint>

#include "service/records/Car.h"

namespace tracker {

// The numbers of a history point that the statistics use, read from its texts once, while the
// answer is read and the point is at hand; the statistics then run over a plain array.
struct PointNumbers {
    double latitude = 0;
    double longitude = 0;
    double speed = 0;
    long long speedInteger = 0;
    bool fixed = false;   // see TrackFix
    bool moving = false;  // a speed other than exactly "0"

    static PointNumbers of(const Car& point);
};

}  // namespace tracker
