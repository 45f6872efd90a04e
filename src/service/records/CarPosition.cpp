#include "service/records/CarPosition.h"

#include <algorithm>
#include <cmath>

namespace tracker {

namespace {

double corrected(const Car& car, Car::Field position, Car::Field lower, Car::Field upper) {
    double a = car.number(position);
    double b = car.number(lower);
    double c = car.number(upper);
    // a * 100 of a position on a cell's edge (39.91) may fall just short of the whole number
    // (3990.9999999999995); without the nudge the position lands in the cell below with f = 0.01.
    double cell = std::floor(a * 100 + 1e-9) / 100;
    double f = std::max(0.0, a - cell);
    return a + b + f * (c - b) / 0.01;
}

}  // namespace

double CarPosition::getLatitude(const Car& car) {
    return corrected(car, Car::latitude, Car::offset_lat, Car::offset_latitude);
}

double CarPosition::getLongitude(const Car& car) {
    return corrected(car, Car::longitude, Car::offset_lon, Car::offset_longitude);
}

}  // namespace tracker
