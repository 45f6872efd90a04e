#pragma once

#include <optional>
#include <string>

#include "service/records/Car.h"

namespace tracker {

// The work mode a device holds, as the fields of its record that the work mode row and dialog
// read: its state, its update interval in hours and a long-standby device's timing text.
struct WorkMode {
    std::optional<std::string> state, hours, standby;

    bool operator==(const WorkMode&) const = default;

    // The work mode the device record holds.
    static WorkMode of(const Car& car);
    // The work mode a command of `mode` and `time` leaves `car` in.
    static WorkMode commanded(const Car& car, const std::string& mode, const std::string& time);
    // `car` in this work mode.
    Car on(Car car) const;
};

}  // namespace tracker
