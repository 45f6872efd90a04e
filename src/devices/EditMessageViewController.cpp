#include "devices/EditMessageViewController.h"

#include "util/AppHelper.h"

namespace tracker {

EditMessageViewController::EditMessageViewController(std::shared_ptr<Car> car) : car_(std::move(car)) {}

void EditMessageViewController::viewDidLoad() { navigationItem().setTitleView(AppHelper::setTitleView("EditMessageViewController")); }

}  // namespace tracker
