#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/Car.h"

namespace tracker {

// The tracking tab of the per-device container. It takes what it shows from its container when it loads.
class OtherTrackVC : public platform::ui::ViewController {
public:
    const std::shared_ptr<Car>& car() const { return car_; }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    int homeOrlogin() const { return homeOrlogin_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
    std::vector<std::shared_ptr<Car>> homeList_;
    int homeOrlogin_ = 0;
};

}  // namespace tracker
