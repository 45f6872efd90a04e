#pragma once

#include <optional>
#include <string>

namespace tracker {

// A sub-account that a device can be moved to ("vname", "vid"). Each field holds a text or no value.
struct MoveDevice {
    std::optional<std::string> accoutName;
    std::optional<std::string> vipID;
};

}  // namespace tracker
