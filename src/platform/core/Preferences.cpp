/*
 * Gives the program one shared preference store, made from the default file on first use unless
 * one was installed. Two helpers write or erase a key and then synchronise straight away.
 */
#include "platform/core/Preferences.h"

#include "platform/core/FilePreferences.h"
#include "platform/core/Seam.h"

namespace platform {

namespace {
constinit Seam<Preferences> seam;
}

Preferences& preferences() {
    return seam.get([] { return std::make_shared<FilePreferences>(FilePreferences::defaultFile()); });
}

void installPreferences(std::shared_ptr<Preferences> store) { seam.install(std::move(store)); }

void writePreference(const std::string& key, const std::string& value) {
    auto& store = preferences();
    store.remove(key);
    store.set(key, value);
    store.synchronize();
}

void erasePreference(const std::string& key) {
    auto& store = preferences();
    store.remove(key);
    store.synchronize();
}

}  // namespace platform
