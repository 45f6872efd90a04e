/*
 * Declares a keychain whose items live only as long as the object. Each value is found by the
 * exact pair of service and account strings, which std::map orders first by service.
 */
#pragma once

#include <map>
#include <utility>

#include "platform/core/Keychain.h"

namespace platform {

// A keychain held in memory only, for tests.
class MemoryKeychain final : public Keychain {
public:
    bool set(const std::string& service, const std::string& account, const std::string& value) override;
    std::optional<std::string> get(const std::string& service, const std::string& account) const override;
    bool remove(const std::string& service, const std::string& account) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

}  // namespace platform
