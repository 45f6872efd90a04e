#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Secrets by service and account. Values are bytes held as text; nothing here ever prints them.
class Keychain {
public:
    virtual ~Keychain() = default;

    // Adds the item or replaces its value; false when it could not be stored.
    virtual bool set(const std::string& service, const std::string& account, const std::string& value) = 0;
    virtual std::optional<std::string> get(const std::string& service, const std::string& account) const = 0;
    // False only when the item is still stored afterwards (a missing item is already deleted).
    virtual bool remove(const std::string& service, const std::string& account) = 0;
};

// The program's keychain: the keychain file in the configuration folder unless one is installed.
Keychain& keychain();
void installKeychain(std::shared_ptr<Keychain> store);

}  // namespace platform
