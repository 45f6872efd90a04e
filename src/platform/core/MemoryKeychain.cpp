/*
 * Stores keychain values in a map keyed by the (service, account) pair, so one account under two
 * services holds two values. Setting overwrites, and removing an absent pair does nothing; both
 * always report success.
 */
#include "platform/core/MemoryKeychain.h"

namespace platform {

bool MemoryKeychain::set(const std::string& service, const std::string& account, const std::string& value) {
    items_[{service, account}] = value;
    return true;
}

std::optional<std::string> MemoryKeychain::get(const std::string& service, const std::string& account) const {
    auto it = items_.find({service, account});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeychain::remove(const std::string& service, const std::string& account) {
    items_.erase({service, account});
    return true;
}

}  // namespace platform
