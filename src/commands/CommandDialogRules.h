#pragma once

#include <optional>
#include <string>

#include "service/records/Car.h"

namespace tracker {

// What the command dialogs decide from their input: the cut-off warning and password check, the
// owner number's command type, and the listen mode question and command type.
class CommandDialogRules {
public:
    // The cut-off dialog's warning, by the device's model and its speed now.
    static std::string oilMessage(const Car& car);
    // Why the typed password does not allow the cut ("请输入密码", "密码错误"), or nothing when it
    // is the signed-in account's own.
    static std::optional<std::string> passwordRefusal(const std::string& typed);

    static std::string ownerNumberType(const Car& car);

    // "MSONE" for the owner only, "MSTWO" for anyone, "GB" for off.
    static std::string listenType(const std::string& choice);
    // The confirmation asked before the listen mode changes from `current` to `choice`.
    static std::string listenQuestion(const std::string& current, const std::string& choice);
};

}  // namespace tracker
