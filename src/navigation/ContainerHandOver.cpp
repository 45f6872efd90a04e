/*
 * Gives a tab its container's hand-over; a tab not under a DeviceContainer gets an empty one.
 */
#include "navigation/ContainerHandOver.h"

#include "platform/ui/TabBarController.h"

namespace tracker {

ContainerHandOver ContainerHandOver::of(const platform::ui::ViewController& tab) {
    auto container = std::dynamic_pointer_cast<DeviceContainer>(tab.tabBarController());
    return container ? container->handOver() : ContainerHandOver{};
}

}  // namespace tracker
