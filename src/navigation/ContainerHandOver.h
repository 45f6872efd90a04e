#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// What a tab of the per-device container takes from it when the tab loads: the device, a copy of
// the device list, the user id and the entry kind. Empty for a screen outside a container.
struct ContainerHandOver {
    std::shared_ptr<Car> car;
    std::vector<std::shared_ptr<Car>> homeList;
    std::string userID1;
    int homeOrlogin = 0;

    static ContainerHandOver of(const platform::ui::ViewController& tab);
};

// The per-device container as its tabs see it.
class DeviceContainer {
public:
    virtual ~DeviceContainer() = default;
    virtual ContainerHandOver handOver() const = 0;
};

}  // namespace tracker
