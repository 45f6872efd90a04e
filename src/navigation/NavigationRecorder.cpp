/*
 * Implements each destination as one call to record, which appends an Opening; every override
 * ignores the stack it is given, so a test reads openings() in call order.
 */
#include "navigation/NavigationRecorder.h"

#include <utility>

namespace tracker {

// Takes its strings and device by value and moves them into the Opening.
void NavigationRecorder::record(std::string destination, std::shared_ptr<Car> car, std::string text) {
    openings_.push_back({std::move(destination), std::move(car), std::move(text)});
}

void NavigationRecorder::openTabContainer(const Stack&, const ContainerHandOver& handOver) {
    record("tabs", handOver.car, handOver.userID1);
}

void NavigationRecorder::openTracking(const Stack&, const std::shared_ptr<Car>& car, const ListPlace& list,
                                      const std::optional<std::string>&) {
    // The title is not recorded; the text is the list's user id.
    record("tracking", car, list.userID1);
}

void NavigationRecorder::openMonitor(const Stack&, const std::vector<std::shared_ptr<Car>>& cars) {
    // An empty list records no device and the text "0"; otherwise it records the first device and
    // the count, so three devices give "3".
    record("monitor", cars.empty() ? nullptr : cars.front(), std::to_string(cars.size()));
}

void NavigationRecorder::openAddDevice(const Stack&) { record("add device"); }

void NavigationRecorder::openReplay(const Stack&, ReplayFrom, const std::shared_ptr<Car>& car,
                                    const std::string& title) {
    record("replay", car, title);
}

void NavigationRecorder::openCommands(const Stack&, const std::shared_ptr<Car>& car, const std::string& wxbd) {
    record("commands", car, wxbd);
}

void NavigationRecorder::openGeofenceEditor(const Stack&, const std::shared_ptr<Car>& car) {
    record("geofence", car);
}

void NavigationRecorder::openDeviceInformation(const Stack&, const std::shared_ptr<Car>& car) {
    record("device information", car);
}

void NavigationRecorder::openTransfer(const Stack&, const std::shared_ptr<Car>& car) { record("transfer", car); }

// No device; the text is the list's user id, and its devices and wxbd are dropped.
void NavigationRecorder::backToList(const Stack&, const ListPlace& list) { record("list", nullptr, list.userID1); }

}  // namespace tracker
