#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "service/records/Car.h"

namespace tracker::testing_tracking {

// A record with just these fields set.
inline std::shared_ptr<Car> carOf(std::initializer_list<std::pair<Car::Field, std::string>> fields) {
    auto car = std::make_shared<Car>();
    for (const auto& [field, value] : fields) car->set(field, value);
    return car;
}

}  // namespace tracker::testing_tracking
