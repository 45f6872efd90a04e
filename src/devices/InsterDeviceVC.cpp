#include "devices/InsterDeviceVC.h"

#include "util/AppHelper.h"

namespace tracker {

void InsterDeviceVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("添加设备")); }

}  // namespace tracker
