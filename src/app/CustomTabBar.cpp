#include "app/CustomTabBar.h"

#include "service/AppHelper.h"

namespace tracker {

CustomTabBar::CustomTabBar(std::shared_ptr<Car> car, std::string userId, std::vector<std::shared_ptr<Car>> homeList,
                           int homeOrLogin)
    : car_(std::move(car)), userID1_(std::move(userId)), homeList_(std::move(homeList)), homeOrlogin_(homeOrLogin) {}

void CustomTabBar::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("CustomTabBar")); }

}  // namespace tracker
