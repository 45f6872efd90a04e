#include "replay/HistoryVC.h"

#include "util/AppHelper.h"

namespace tracker {

void HistoryVC::viewDidLoad() {
    // Openers outside a container title the screen and hand the device over themselves.
    if (!title()) navigationItem().setTitleView(AppHelper::setTitleView("HistoryVC"));
    if (tabBarController()) handOver_ = ContainerHandOver::of(*this);
}

}  // namespace tracker
