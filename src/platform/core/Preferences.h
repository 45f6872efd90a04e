#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The user's own choices, by string key. Every write takes effect at once and is synchronised.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Writes what is not yet stored; false when the store could not be written.
    virtual bool synchronize() = 0;
};

// The program's store: the preferences file in the configuration folder unless one is installed.
Preferences& preferences();
void installPreferences(std::shared_ptr<Preferences> store);

// The system's way of writing a key: remove it, set it, synchronise at once.
void writePreference(const std::string& key, const std::string& value);
// Removes the key and synchronises at once.
void erasePreference(const std::string& key);

}  // namespace platform
