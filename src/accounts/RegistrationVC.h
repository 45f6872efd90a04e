#pragma once

#include "platform/ui/ViewController.h"

namespace tracker {

// The second registration form.
class RegistrationVC : public platform::ui::ViewController {
public:
    void viewDidLoad() override;
};

}  // namespace tracker
