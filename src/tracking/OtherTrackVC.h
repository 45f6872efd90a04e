#pragma once

#include "app/ContainerHandOver.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// The tracking tab of the per-device container.
class OtherTrackVC : public platform::ui::ViewController {
public:
    const ContainerHandOver& handOver() const { return handOver_; }

    void viewDidLoad() override;

private:
    ContainerHandOver handOver_;
};

}  // namespace tracker
