#include "platform/core/Keychain.h"

#include <mutex>

#include "platform/core/FileKeychain.h"

namespace platform {

namespace {

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Keychain>& slot() {
    static std::shared_ptr<Keychain> store;
    return store;
}

}  // namespace

Keychain& keychain() {
    std::lock_guard lock(slotMutex());
    auto& store = slot();
    if (!store) store = std::make_shared<FileKeychain>(FileKeychain::defaultFile());
    return *store;
}

void installKeychain(std::shared_ptr<Keychain> store) {
    std::lock_guard lock(slotMutex());
    slot() = std::move(store);
}

}  // namespace platform
