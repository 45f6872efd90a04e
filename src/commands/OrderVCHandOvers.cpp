#include "commands/OrderVC.h"

#include "navigation/Navigation.h"
#include "platform/ui/NavigationController.h"

// The screen's hand-overs to the screens of other folders, kept together.
namespace tracker {

void OrderVC::joinContainer() {
    handOver_ = ContainerHandOver::of(*this);
    if (!handOver_.car) return;
    car_ = handOver_.car;
    boundflag_ = 1;
}

void OrderVC::openGeofenceEditor() {
    if (auto nav = navigationController()) navigation().openGeofenceEditor(nav, car_);
}

}  // namespace tracker
