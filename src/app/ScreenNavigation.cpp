/*
 * Builds each screen the Navigation entries name, hands it the device, list or account data
 * through its setters, and pushes it animated onto the stack it is given. Construction of the
 * replay screen is left to ReplayOpener, and the way back to the list to HomeVC. The class keeps
 * no state of its own, so every call acts only on the stack passed in and the calls may come in
 * any order.
 */
#include "app/ScreenNavigation.h"

#include "accounts/HomeVC.h"
#include "app/CustomTabBar.h"
#include "commands/OrderVC.h"
#include "devices/DeviceMessageViewController.h"
#include "devices/DeviceMoveVC.h"
#include "devices/InsterDeviceVC.h"
#include "replay/ReplayOpener.h"
#include "tracking/MonitorVC.h"
#include "tracking/TrackingVC.h"
#include "tracking/WeilanMapVC.h"

namespace tracker {

// The container is rebuilt from the four hand-over fields, the same four that
// CustomTabBar::handOver returns, so a container can reopen one like itself.
void ScreenNavigation::openTabContainer(const Stack& nav, const ContainerHandOver& handOver) {
    nav->pushViewController(
        std::make_shared<CustomTabBar>(handOver.car, handOver.userID1, handOver.homeList, handOver.homeOrlogin), true);
}

void ScreenNavigation::openTracking(const Stack& nav, const std::shared_ptr<Car>& car, const ListPlace& list,
                                    const std::optional<std::string>& title) {
    // A device without a version or serial number still opens; the tracking screen gets empty
    // strings for them.
    auto tracking = std::make_shared<TrackingVC>(car->get(Car::version).value_or(""), car->get(Car::sn).value_or(""));
    tracking->setCar(car);
    tracking->setHomeList(list.homeList);
    tracking->setUserID1(list.userID1);
    tracking->setWxbd(list.wxbd);
    // Without a title the screen keeps whatever title it gives itself.
    if (title) tracking->setTitle(*title);
    nav->pushViewController(tracking, true);
}

void ScreenNavigation::openMonitor(const Stack& nav, const std::vector<std::shared_ptr<Car>>& cars) {
    nav->pushViewController(std::make_shared<MonitorVC>(cars), true);
}

void ScreenNavigation::openAddDevice(const Stack& nav) { nav->pushViewController(std::make_shared<InsterDeviceVC>(), true); }

// The replay screen depends on where it is opened from, so the opener builds it and this method
// only pushes it.
void ScreenNavigation::openReplay(const Stack& nav, ReplayFrom from, const std::shared_ptr<Car>& car,
                                  const std::string& title) {
    nav->pushViewController(ReplayOpener::replayFor(from, car, title), true);
}

void ScreenNavigation::openCommands(const Stack& nav, const std::shared_ptr<Car>& car, const std::string& wxbd) {
    auto order = std::make_shared<OrderVC>();
    order->setCar(car);
    order->setWxbd(wxbd);
    nav->pushViewController(order, true);
}

void ScreenNavigation::openGeofenceEditor(const Stack& nav, const std::shared_ptr<Car>& car) {
    auto editor = std::make_shared<WeilanMapVC>();
    editor->setCar(car);
    nav->pushViewController(editor, true);
}

void ScreenNavigation::openDeviceInformation(const Stack& nav, const std::shared_ptr<Car>& car) {
    auto message = std::make_shared<DeviceMessageViewController>();
    message->setCar(car);
    message->setFlag(1);
    nav->pushViewController(message, true);
}

void ScreenNavigation::openTransfer(const Stack& nav, const std::shared_ptr<Car>& car) {
    auto move = std::make_shared<DeviceMoveVC>();
    move->setCar(car);
    nav->pushViewController(move, true);
}

// The list data goes across unchanged: the account id, the device list and the wxbd value.
void ScreenNavigation::backToList(const Stack& nav, const ListPlace& list) {
    HomeVC::backToList(nav, list.userID1, list.homeList, list.wxbd);
}

}  // namespace tracker
