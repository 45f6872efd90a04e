#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TabBarController.h"
#include "service/Car.h"

namespace tracker {

// The per-device tab container: tracking, replay, settings and device tabs for one device.
class CustomTabBar : public platform::ui::TabBarController {
public:
    // homeOrLogin: 1 opened from a list, 2 opened straight after login.
    CustomTabBar(std::shared_ptr<Car> car, std::string userId, std::vector<std::shared_ptr<Car>> homeList,
                 int homeOrLogin);

    const std::shared_ptr<Car>& car() const { return car_; }
    const std::string& userID1() const { return userID1_; }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    int homeOrlogin() const { return homeOrlogin_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
    std::string userID1_;
    std::vector<std::shared_ptr<Car>> homeList_;
    int homeOrlogin_;
};

}  // namespace tracker
