#include "tracking/OtherTrackVC.h"

#include "app/CustomTabBar.h"
#include "service/AppHelper.h"

namespace tracker {

void OtherTrackVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("OtherTrackVC"));
    if (auto container = std::dynamic_pointer_cast<CustomTabBar>(tabBarController())) {
        car_ = container->car();
        homeList_ = container->homeList();
        homeOrlogin_ = container->homeOrlogin();
    }
}

}  // namespace tracker
