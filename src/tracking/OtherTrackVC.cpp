#include "tracking/OtherTrackVC.h"

#include "util/AppHelper.h"

namespace tracker {

void OtherTrackVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("OtherTrackVC"));
    handOver_ = ContainerHandOver::of(*this);
}

}  // namespace tracker
