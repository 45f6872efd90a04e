#pragma once

#include "platform/ui/ViewController.h"

namespace tracker {

// The login screen, root of the navigation stack.
class LogonVC : public platform::ui::ViewController {
public:
    void viewDidLoad() override;
};

}  // namespace tracker
