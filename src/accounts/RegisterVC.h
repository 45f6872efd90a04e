#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace tracker {

// Registers a new account ("AddUser") or an added account of a signed-in user ("AddUserDL").
class RegisterVC : public platform::ui::ViewController {
public:
    void setMethodName(std::string methodName) { methodName_ = std::move(methodName); }
    const std::string& methodName() const { return methodName_; }

    void viewDidLoad() override;

private:
    std::string methodName_;
};

}  // namespace tracker
