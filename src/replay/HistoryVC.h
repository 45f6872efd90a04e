#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ContainerHandOver.h"
#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// The replay screen of most models: the replay tab of the per-device container, or pushed on its
// own with the device it replays.
class HistoryVC : public platform::ui::ViewController {
public:
    void setCar(std::shared_ptr<Car> car) { handOver_.car = std::move(car); }
    const std::shared_ptr<Car>& car() const { return handOver_.car; }
    // Kept for the opener; the screen reads the name from its device.
    void setTNameStr(std::optional<std::string> tNameStr) { tNameStr_ = std::move(tNameStr); }
    const std::optional<std::string>& tNameStr() const { return tNameStr_; }
    const ContainerHandOver& handOver() const { return handOver_; }

    void viewDidLoad() override;

private:
    ContainerHandOver handOver_;
    std::optional<std::string> tNameStr_;
};

}  // namespace tracker
