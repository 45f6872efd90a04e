#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// Moves a device to a sub-account.
class DeviceMoveVC : public platform::ui::ViewController {
public:
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
};

}  // namespace tracker
