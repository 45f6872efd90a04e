#pragma once

#include <memory>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// The replay screen of the long-standby models, with their lurk points.
class GT03DHistoryMapVC : public platform::ui::ViewController {
public:
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
};

}  // namespace tracker
