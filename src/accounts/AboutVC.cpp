#include "accounts/AboutVC.h"

#include "service/AppHelper.h"

namespace tracker {

void AboutVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("AboutVC")); }

}  // namespace tracker
