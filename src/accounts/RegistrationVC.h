#pragma once

#include <optional>
#include <string>

#include "accounts/RegisterVC.h"

namespace tracker {

// The second registration form: a fifth row for an e-mail address, no wait indicator, and a
// success that makes the login screen log in by itself. Its creator sets the method name.
class RegistrationVC : public RegisterVC {
public:
    RegistrationVC();

protected:
    std::optional<std::string> formTitle() const override { return "新用户注册"; }
    void registered(const std::string& name, const std::string& password) override;
};

}  // namespace tracker
