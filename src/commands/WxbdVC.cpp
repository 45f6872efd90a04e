#include "commands/WxbdVC.h"

#include "util/AppHelper.h"

namespace tracker {

void WxbdVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("微信绑定")); }

}  // namespace tracker
