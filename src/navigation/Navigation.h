#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigation/ContainerHandOver.h"
#include "platform/ui/NavigationController.h"
#include "service/records/Car.h"

namespace tracker {

// Where a replay is asked for: the device list, the search results or the tracking screen.
enum class ReplayFrom { deviceList, search, tracking };

// The device list a screen came from: what a new list needs when there is none below to go back to.
struct ListPlace {
    std::string userID1;
    std::vector<std::shared_ptr<Car>> homeList;
    std::optional<std::string> wxbd;
};

// How a screen opens a screen of another folder: each call makes the destination from the record
// it needs and pushes it on `nav` (never null). The application installs the real screens.
class Navigation {
public:
    using Stack = std::shared_ptr<platform::ui::NavigationController>;

    virtual ~Navigation() = default;
    // The per-device tab container.
    virtual void openTabContainer(const Stack& nav, const ContainerHandOver& handOver) = 0;
    // The tracking screen; without a title it keeps its own.
    virtual void openTracking(const Stack& nav, const std::shared_ptr<Car>& car, const ListPlace& list,
                              const std::optional<std::string>& title) = 0;
    virtual void openMonitor(const Stack& nav, const std::vector<std::shared_ptr<Car>>& cars) = 0;
    virtual void openAddDevice(const Stack& nav) = 0;
    // The replay screen of the device for the period `title` names.
    virtual void openReplay(const Stack& nav, ReplayFrom from, const std::shared_ptr<Car>& car,
                            const std::string& title) = 0;
    virtual void openCommands(const Stack& nav, const std::shared_ptr<Car>& car, const std::string& wxbd) = 0;
    virtual void openGeofenceEditor(const Stack& nav, const std::shared_ptr<Car>& car) = 0;
    virtual void openDeviceInformation(const Stack& nav, const std::shared_ptr<Car>& car) = 0;
    virtual void openTransfer(const Stack& nav, const std::shared_ptr<Car>& car) = 0;
    // Back to the device list below, or to a new one when none is below.
    virtual void backToList(const Stack& nav, const ListPlace& list) = 0;
};

// The installed navigation: a NavigationRecorder until the application or a test installs another.
Navigation& navigation();
void installNavigation(std::shared_ptr<Navigation> navigation);

}  // namespace tracker
