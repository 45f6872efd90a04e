/*
 * Reads a point's fix through TrackFix and its speed texts into plain numbers.
 */
#include "replay/PointNumbers.h"

#include "replay/TrackFix.h"

namespace tracker {

PointNumbers PointNumbers::of(const Car& point) {
    PointNumbers numbers;
    if (auto fix = TrackFix::of(point)) {
        numbers.latitude = fix->latitude;
        numbers.longitude = fix->longitude;
        numbers.fixed = true;
    }
    // A missing speed or exactly "0" leaves both speed numbers at 0 and moving false.
    if (auto speed = point.view(Car::spe); speed && *speed != "0") {
        numbers.moving = true;
        numbers.speed = point.number(Car::spe);
        numbers.speedInteger = point.integer(Car::spe);
    }
    return numbers;
}

}  // namespace tracker
