#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace tracker {

// The settings tab of the per-device container: device commands and alarms.
class OrderVC : public platform::ui::ViewController {
public:

    void viewDidLoad() override;
};

}  // namespace tracker
