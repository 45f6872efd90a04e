#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// About the program: the logo, the version picture, logout and, for roles that may create them,
// the form for a sub-account.
class AboutVC : public platform::ui::ViewController {
public:
    static constexpr int kAddAccountTag = 1;
    static constexpr int kLogoutTag = 2;

    void viewDidLoad() override;

    // The action of both buttons, by the sender's tag.
    void getLogout(platform::ui::Control& sender);
};

}  // namespace tracker
