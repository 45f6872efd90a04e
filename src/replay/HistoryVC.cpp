#include "replay/HistoryVC.h"

#include "service/AppHelper.h"

namespace tracker {

void HistoryVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("HistoryVC")); }

}  // namespace tracker
