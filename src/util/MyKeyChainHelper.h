#pragma once

#include <optional>
#include <string>

namespace tracker {

// Keeps an account name, a password and a user id in the keychain, one plain-password item per
// service name, with the service name also as the account.
class MyKeyChainHelper {
public:
    struct KeyChainQuery {
        std::string itemClass = "genericPassword";
        std::string service;
        std::string account;
        std::string accessible = "afterFirstUnlock";
    };

    // The attributes every operation starts from.
    static KeyChainQuery getKeyChainQuery(const std::string& service);

    // Each value replaces whatever its service held; a refused save leaves nothing stored.
    static void saveUserName(const std::string& userName, const std::string& userNameService,
                             const std::string& password, const std::string& passwordService);
    static void saveUserID(const std::string& userID, const std::string& userIDService);

    static std::optional<std::string> getUserNameWithService(const std::string& service);
    static std::optional<std::string> getPasswordWithService(const std::string& service);
    static std::optional<std::string> getUserIDWithService(const std::string& service);

    // Deletes the account name's item, then the password's.
    static void deleteWithUserNameService(const std::string& userNameService, const std::string& passwordService);
};

}  // namespace tracker
