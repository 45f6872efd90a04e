#pragma once

#include <string>
#include <utility>
#include <vector>

#include "service/records/Car.h"

namespace tracker {

// Fields of a device for a test case, in the order they are set.
using CarFields = std::vector<std::pair<Car::Field, std::string>>;

inline Car carWith(const CarFields& fields) {
    Car car;
    for (const auto& [field, value] : fields) car.set(field, value);
    return car;
}

}  // namespace tracker
