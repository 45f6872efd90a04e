#pragma once

#include <map>
#include <string>

namespace platform {

// One posted notification: its name and the user information that came with it.
struct Notification {
    std::string name;
    std::map<std::string, std::string> userInfo;

    // The user information under `key`; empty where it has none.
    std::string value(const std::string& key) const {
        auto found = userInfo.find(key);
        return found == userInfo.end() ? std::string() : found->second;
    }
};

}  // namespace platform
