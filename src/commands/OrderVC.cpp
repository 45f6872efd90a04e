#include "commands/OrderVC.h"

#include "util/AppHelper.h"

namespace tracker {

void OrderVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("OrderVC"));
    handOver_ = ContainerHandOver::of(*this);
}

}  // namespace tracker
