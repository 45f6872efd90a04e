/*
 * Stores text values in the platform keychain under a service name that doubles as the account.
 * Private store and load helpers do the work, and the public save and get methods wrap them. Each
 * store removes the item and then sets it, so a value replaces what that service held.
 */
#include "util/MyKeyChainHelper.h"

#include "platform/core/Keychain.h"

namespace tracker {
namespace {

// Values are stored as their own text: reading gives the same text back.
void store(const std::string& value, const std::string& service) {
    const auto query = MyKeyChainHelper::getKeyChainQuery(service);
    auto& keychain = platform::keychain();
    // Removing before setting gives replace semantics: if the set is refused, the service is left
    // with nothing rather than the old value.
    keychain.remove(query.service, query.account);
    keychain.set(query.service, query.account, value);
}

std::optional<std::string> load(const std::string& service) {
    const auto query = MyKeyChainHelper::getKeyChainQuery(service);
    return platform::keychain().get(query.service, query.account);
}

}  // namespace

MyKeyChainHelper::KeyChainQuery MyKeyChainHelper::getKeyChainQuery(const std::string& service) {
    KeyChainQuery query;
    query.service = service;
    // The account is the service name itself, so each service name maps to a single item.
    query.account = service;
    return query;
}

void MyKeyChainHelper::saveUserName(const std::string& userName, const std::string& userNameService,
                                    const std::string& password, const std::string& passwordService) {
    store(userName, userNameService);
    store(password, passwordService);
}

void MyKeyChainHelper::saveUserID(const std::string& userID, const std::string& userIDService) {
    store(userID, userIDService);
}

// The three getters share load and differ only in the service the caller passes.
std::optional<std::string> MyKeyChainHelper::getUserNameWithService(const std::string& service) { return load(service); }

std::optional<std::string> MyKeyChainHelper::getPasswordWithService(const std::string& service) { return load(service); }

std::optional<std::string> MyKeyChainHelper::getUserIDWithService(const std::string& service) { return load(service); }

void MyKeyChainHelper::deleteWithUserNameService(const std::string& userNameService,
                                                 const std::string& passwordService) {
    // Pointers let one loop run over both references without copying the strings; each service's
    // item is removed by its own call.
    for (const auto* service : {&userNameService, &passwordService}) {
        const auto query = getKeyChainQuery(*service);
        platform::keychain().remove(query.service, query.account);
    }
}

}  // namespace tracker
