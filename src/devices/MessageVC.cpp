#include "devices/MessageVC.h"

#include "app/CustomTabBar.h"
#include "service/AppHelper.h"

namespace tracker {

void MessageVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("MessageVC"));
    if (auto container = std::dynamic_pointer_cast<CustomTabBar>(tabBarController())) {
        car_ = container->car();
        homeList_ = container->homeList();
        userID1_ = container->userID1();
    }
}

}  // namespace tracker
