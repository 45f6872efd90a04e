#pragma once

#include <memory>
#include <string>

#include "app/ContainerHandOver.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// The settings tab of the per-device container: device commands and alarms.
class OrderVC : public platform::ui::ViewController {
public:
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    void setWxbd(std::string wxbd) { wxbd_ = std::move(wxbd); }
    const std::shared_ptr<Car>& car() const { return car_; }
    const std::string& wxbd() const { return wxbd_; }
    const ContainerHandOver& handOver() const { return handOver_; }

    void viewDidLoad() override;

private:
    ContainerHandOver handOver_;
    std::shared_ptr<Car> car_;
    std::string wxbd_;
};

}  // namespace tracker
