/*
 * Declares the Navigation whose overrides open the real screens. Each override takes the stack to
 * push onto, plus the device, list or title data the target screen needs. The implementation
 * builds that screen and pushes it.
 */
#pragma once

#include "navigation/Navigation.h"

namespace tracker {

// The navigation to the real screens, which the program installs at start.
class ScreenNavigation : public Navigation {
public:
    void openTabContainer(const Stack& nav, const ContainerHandOver& handOver) override;
    void openTracking(const Stack& nav, const std::shared_ptr<Car>& car, const ListPlace& list,
                      const std::optional<std::string>& title) override;
    void openMonitor(const Stack& nav, const std::vector<std::shared_ptr<Car>>& cars) override;
    void openAddDevice(const Stack& nav) override;
    void openReplay(const Stack& nav, ReplayFrom from, const std::shared_ptr<Car>& car,
                    const std::string& title) override;
    void openCommands(const Stack& nav, const std::shared_ptr<Car>& car, const std::string& wxbd) override;
    void openGeofenceEditor(const Stack& nav, const std::shared_ptr<Car>& car) override;
    void openDeviceInformation(const Stack& nav, const std::shared_ptr<Car>& car) override;
    void openTransfer(const Stack& nav, const std::shared_ptr<Car>& car) override;
    void backToList(const Stack& nav, const ListPlace& list) override;
};

}  // namespace tracker
