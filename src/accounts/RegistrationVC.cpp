#include "accounts/RegistrationVC.h"

#include "service/AppHelper.h"

namespace tracker {

void RegistrationVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("RegistrationVC")); }

}  // namespace tracker
