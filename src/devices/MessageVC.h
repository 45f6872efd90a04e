#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace tracker {

// The device tab of the per-device container: the device's data.
class MessageVC : public platform::ui::ViewController {
public:

    void viewDidLoad() override;
};

}  // namespace tracker
