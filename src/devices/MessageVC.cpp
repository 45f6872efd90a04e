#include "devices/MessageVC.h"

#include "util/AppHelper.h"

namespace tracker {

void MessageVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("MessageVC"));
    handOver_ = ContainerHandOver::of(*this);
}

}  // namespace tracker
