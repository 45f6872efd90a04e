#include "shared/StoredLogin.h"

#include "platform/core/ConfigDirectory.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace tracker {

void StoredLogin::save(const std::string& userName, const std::string& password) {
    // One lock over both files, so that another program's login cannot come between the name and
    // the password (nothing to hold before the folder exists).
    const platform::FolderLock lock(platform::configDirectory());
    // Each file would wait for the lock again.
    if (lock.busy()) {
        platform::log("login: another program holds the lock of " + platform::configDirectory().string() +
                      "; the login is not kept");
        return;
    }
    auto& prefs = platform::preferences();
    const auto previousName = prefs.get("UserName");
    prefs.remove("UserName");
    prefs.remove("PasswordMD5");
    prefs.set("UserName", userName);
    if (prefs.synchronize() && platform::keychain().set(kKeychainService, kKeychainAccount, password)) return;
    // Both or neither: a name is never remembered with another account's password.
    if (previousName) {
        prefs.set("UserName", *previousName);
    } else {
        prefs.remove("UserName");
    }
}

std::optional<std::string> StoredLogin::userName() { return platform::preferences().get("UserName"); }

std::optional<std::string> StoredLogin::password() {
    return platform::keychain().get(kKeychainService, kKeychainAccount);
}

}  // namespace tracker
