#include "commands/OrderVC.h"

#include "platform/ui/NavigationController.h"
#include "tracking/WeilanMapVC.h"

// The screen's hand-overs to the screens of other folders, kept together.
namespace tracker {

void OrderVC::joinContainer() {
    handOver_ = ContainerHandOver::of(*this);
    if (!handOver_.car) return;
    car_ = handOver_.car;
    boundflag_ = 1;
}

void OrderVC::pushGeofenceEditor() {
    auto editor = std::make_shared<WeilanMapVC>();
    editor->setCar(car_);
    if (auto nav = navigationController()) nav->pushViewController(editor, true);
}

}  // namespace tracker
