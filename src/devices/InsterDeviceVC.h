#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace tracker {

// Adds a device to the account by typed or scanned IMEI.
class InsterDeviceVC : public platform::ui::ViewController {
public:

    void viewDidLoad() override;
};

}  // namespace tracker
