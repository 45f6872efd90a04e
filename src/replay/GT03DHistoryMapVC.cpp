#include "replay/GT03DHistoryMapVC.h"

#include "util/AppHelper.h"

namespace tracker {

void GT03DHistoryMapVC::viewDidLoad() {
    // Every opener hands a title; the placeholder shows only without one.
    if (!title()) navigationItem().setTitleView(AppHelper::setTitleView("GT03DHistoryMapVC"));
}

}  // namespace tracker
