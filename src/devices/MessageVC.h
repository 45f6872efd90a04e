#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/Car.h"

namespace tracker {

// The device tab of the per-device container: the device's data. It takes what it shows from its container when it loads.
class MessageVC : public platform::ui::ViewController {
public:
    const std::shared_ptr<Car>& car() const { return car_; }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    const std::string& userID1() const { return userID1_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
    std::vector<std::shared_ptr<Car>> homeList_;
    std::string userID1_;
};

}  // namespace tracker
