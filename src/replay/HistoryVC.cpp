#include "replay/HistoryVC.h"

#include "service/AppHelper.h"

namespace tracker {

void HistoryVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("HistoryVC"));
    handOver_ = ContainerHandOver::of(*this);
}

}  // namespace tracker
