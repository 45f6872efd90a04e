#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tracker {

// The one `T` of the record `key` names, the same for every holder: made on first use, gone with
// its last holder. Main loop only.
template <class T>
std::shared_ptr<T> sharedByKey(const std::string& key) {
    static std::map<std::string, std::weak_ptr<T>, std::less<>> held;
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = held[key];
    auto shared = slot.lock();
    if (!shared) {
        shared = std::make_shared<T>();
        slot = shared;
    }
    return shared;
}

}  // namespace tracker
