#include "commands/OrderVC.h"

#include "service/AppHelper.h"

namespace tracker {

void OrderVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("OrderVC")); }

}  // namespace tracker
