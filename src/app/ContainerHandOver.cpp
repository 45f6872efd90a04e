/*
 * Copies the car, device list, user id and origin that a tab needs from the CustomTabBar holding
 * it.
 */
#include "app/ContainerHandOver.h"

#include "app/CustomTabBar.h"

namespace tracker {

ContainerHandOver ContainerHandOver::of(const platform::ui::ViewController& tab) {
    auto container = std::dynamic_pointer_cast<CustomTabBar>(tab.tabBarController());
    // A tab outside a CustomTabBar gets an empty hand-over.
    if (!container) return {};
    return {container->car(), container->homeList(), container->userID1(), container->homeOrlogin()};
}

}  // namespace tracker
