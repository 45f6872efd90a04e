/*
 * Declares a preference store held in a map. synchronize() always reports success because nothing
 * is written anywhere, and the values vanish with the object.
 */
#pragma once

#include <map>

#include "platform/core/Preferences.h"

namespace platform {

// Preferences held in memory only, for tests.
class MemoryPreferences final : public Preferences {
public:
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    bool synchronize() override { return true; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace platform
