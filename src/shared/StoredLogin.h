#pragma once

#include <optional>
#include <string>

namespace tracker {

// The remembered login of the last successful login or registration: the account name in the
// preferences under "UserName", the password as typed in the keychain (never in the preferences
// file, and never logged).
class StoredLogin {
public:
    static constexpr const char* kKeychainService = "tracker.login";
    static constexpr const char* kKeychainAccount = "password";

    // Replaces both, or neither when one cannot be stored. An old plain-text "PasswordMD5"
    // preference is removed on the way.
    static void save(const std::string& userName, const std::string& password);
    static std::optional<std::string> userName();
    static std::optional<std::string> password();
};

}  // namespace tracker
