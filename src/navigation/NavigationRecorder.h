#pragma once

#include <memory>
#include <string>
#include <vector>

#include "navigation/Navigation.h"

namespace tracker {

// Opens nothing and keeps, in order, which destination was asked for with which device and text
// (the title, the WeChat state, the user): what a test of one screen reads.
class NavigationRecorder : public Navigation {
public:
    struct Opening {
        std::string destination;
        std::shared_ptr<Car> car;
        std::string text;
    };

    const std::vector<Opening>& openings() const { return openings_; }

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

private:
    void record(std::string destination, std::shared_ptr<Car> car = nullptr, std::string text = {});

    std::vector<Opening> openings_;
};

}  // namespace tracker
