#include "shared/StoredLogin.h"

#include "platform/core/Keychain.h"
#include "platform/core/Preferences.h"

namespace tracker {

void StoredLogin::save(const std::string& userName, const std::string& password) {
    auto& prefs = platform::preferences();
    prefs.remove("UserName");
    prefs.remove("PasswordMD5");
    prefs.set("UserName", userName);
    prefs.synchronize();
    platform::keychain().set(kKeychainService, kKeychainAccount, password);
}

std::optional<std::string> StoredLogin::userName() { return platform::preferences().get("UserName"); }

std::optional<std::string> StoredLogin::password() {
    return platform::keychain().get(kKeychainService, kKeychainAccount);
}

}  // namespace tracker
