#include "devices/DeviceMoveVC.h"

#include "util/AppHelper.h"

namespace tracker {

void DeviceMoveVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("DeviceMoveVC")); }

}  // namespace tracker
