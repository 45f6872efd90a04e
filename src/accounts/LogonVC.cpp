#include "accounts/LogonVC.h"

#include "service/AppHelper.h"

namespace tracker {

void LogonVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("LogonVC")); }

}  // namespace tracker
