#include "devices/DeviceMoveVC.h"

#include "service/AppHelper.h"

namespace tracker {

void DeviceMoveVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("DeviceMoveVC")); }

}  // namespace tracker
