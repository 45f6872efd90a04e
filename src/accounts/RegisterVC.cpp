#include "accounts/RegisterVC.h"

#include "service/AppHelper.h"

namespace tracker {

void RegisterVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("RegisterVC")); }

}  // namespace tracker
