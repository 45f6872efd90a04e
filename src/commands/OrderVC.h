#pragma once

#include <memory>

#include "platform/ui/ViewController.h"
#include "service/Car.h"

namespace tracker {

// The settings tab of the per-device container: device commands and alarms. It takes what it shows from its container when it loads.
class OrderVC : public platform::ui::ViewController {
public:
    const std::shared_ptr<Car>& car() const { return car_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
};

}  // namespace tracker
