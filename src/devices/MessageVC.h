#pragma once

#include "app/ContainerHandOver.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// The device tab of the per-device container: the device's data.
class MessageVC : public platform::ui::ViewController {
public:
    const ContainerHandOver& handOver() const { return handOver_; }

    void viewDidLoad() override;

private:
    ContainerHandOver handOver_;
};

}  // namespace tracker
