#pragma once

#include <map>
#include <string>

namespace platform {

// One posted notification: its name and the user information that came with it.
struct Notification {
    std::string name;
    std::map<std::string, std::string> userInfo;
};

}  // namespace platform
