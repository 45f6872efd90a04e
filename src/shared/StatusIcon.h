#pragma once

#include <optional>
#include <string>

#include "service/records/Car.h"

namespace tracker {

// The status icon of a device: a battery, offline, work-interval, moving, stopped or base-station
// image, picked from the record's status text and a few of its fields. Pure: reads only the record.
class StatusIcon {
public:
    // The image name as the rule builds it ("lx", "10s1.png", "6h.png", ...), whether or not such
    // an image exists.
    static std::string imageName(const Car& car);
    // The image of that name, or none when the resources lack it.
    static std::optional<std::string> image(const Car& car);

private:
    static std::string batteryImage(const Car& car);
    static std::string workIntervalImage(const Car& car);
};

}  // namespace tracker
