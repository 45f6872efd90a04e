#pragma once

#include "service/records/Car.h"

namespace tracker {

// Where a device stands on the map: its reported position plus the offset the service sends for
// the cell of a hundredth of a degree it lies in, interpolated across the cell.
class CarPosition {
public:
    static double getLatitude(const Car& car);
    static double getLongitude(const Car& car);
};

}  // namespace tracker
