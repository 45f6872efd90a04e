#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// Shows several devices at once on one map.
class MonitorVC : public platform::ui::ViewController {
public:
    explicit MonitorVC(std::vector<std::shared_ptr<Car>> moitorCars);
    const std::vector<std::shared_ptr<Car>>& moitorCars() const { return moitorCars_; }

    void viewDidLoad() override;

private:
    std::vector<std::shared_ptr<Car>> moitorCars_;
};

}  // namespace tracker
