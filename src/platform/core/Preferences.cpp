#include "platform/core/Preferences.h"

#include <mutex>

#include "platform/core/ConfigDirectory.h"
#include "platform/core/FilePreferences.h"

namespace platform {

namespace {

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Preferences>& slot() {
    static std::shared_ptr<Preferences> store;
    return store;
}

}  // namespace

Preferences& preferences() {
    std::lock_guard lock(slotMutex());
    auto& store = slot();
    if (!store) store = std::make_shared<FilePreferences>(FilePreferences::defaultFile());
    return *store;
}

void installPreferences(std::shared_ptr<Preferences> store) {
    std::lock_guard lock(slotMutex());
    slot() = std::move(store);
}

}  // namespace platform
