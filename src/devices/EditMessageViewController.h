#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// Edits a device's data.
class EditMessageViewController : public platform::ui::ViewController {
public:
    explicit EditMessageViewController(std::shared_ptr<Car> car);
    const std::shared_ptr<Car>& car() const { return car_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
};

}  // namespace tracker
