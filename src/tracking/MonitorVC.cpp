#include "tracking/MonitorVC.h"

#include "util/AppHelper.h"

namespace tracker {

MonitorVC::MonitorVC(std::vector<std::shared_ptr<Car>> moitorCars) : moitorCars_(std::move(moitorCars)) {}

void MonitorVC::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("MonitorVC")); }

}  // namespace tracker
