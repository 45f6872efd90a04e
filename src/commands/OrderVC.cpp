#include "commands/OrderVC.h"

#include "app/CustomTabBar.h"
#include "service/AppHelper.h"

namespace tracker {

void OrderVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("OrderVC"));
    if (auto container = std::dynamic_pointer_cast<CustomTabBar>(tabBarController())) {
        car_ = container->car();
    }
}

}  // namespace tracker
