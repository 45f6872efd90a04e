#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace tracker {

// The tracking tab of the per-device container; reads its device from the container.
class OtherTrackVC : public platform::ui::ViewController {
public:

    void viewDidLoad() override;
};

}  // namespace tracker
