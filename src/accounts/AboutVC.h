#pragma once

#include "platform/ui/ViewController.h"

namespace tracker {

// About the program, with logout.
class AboutVC : public platform::ui::ViewController {
public:
    void viewDidLoad() override;
};

}  // namespace tracker
