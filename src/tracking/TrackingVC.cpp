#include "tracking/TrackingVC.h"

#include "util/AppHelper.h"

namespace tracker {

TrackingVC::TrackingVC(std::string version, std::string sn) : version_(std::move(version)), sn_(std::move(sn)) {}

void TrackingVC::viewDidLoad() {
    // The login hands a title; the lists open it without one.
    if (!title()) navigationItem().setTitleView(AppHelper::setTitleView("TrackingVC"));
}

}  // namespace tracker
