#include "accounts/HomeVC.h"

#include "service/AppHelper.h"

namespace tracker {

void HomeVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("HomeVC")); }

}  // namespace tracker
