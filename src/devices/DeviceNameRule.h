#pragma once

#include <string_view>

namespace tracker {

// The one rule for a device's name, shared by the edit and add-device screens: 2 to 16 letters,
// digits, "_", ".", "-" or ideographs U+4E00 to U+9FA5, not starting with "-", not ending with "_".
class DeviceNameRule {
public:
    static constexpr const char* kFailureText = "您输入的账号名称有误，请重新输入";

    static bool isValid(std::string_view name);
};

}  // namespace tracker
