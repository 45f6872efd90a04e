#include "accounts/SearchVC.h"

#include "service/AppHelper.h"

namespace tracker {

void SearchVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("SearchVC")); }

}  // namespace tracker
