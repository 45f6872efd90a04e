/*
 * Keeps preference values in a map by key: reading a missing key gives nothing, setting
 * overwrites, and removing a missing key does nothing.
 */
#include "platform/core/MemoryPreferences.h"

namespace platform {

std::optional<std::string> MemoryPreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferences::set(const std::string& key, const std::string& value) { values_[key] = value; }

void MemoryPreferences::remove(const std::string& key) { values_.erase(key); }

}  // namespace platform
