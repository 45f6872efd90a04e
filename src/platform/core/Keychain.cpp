/*
 * Hands out the program's keychain from a Seam, with a FileKeychain on the configuration folder's
 * keychain file as the default.
 */
#include "platform/core/Keychain.h"

#include "platform/core/FileKeychain.h"
#include "platform/core/Seam.h"

namespace platform {

namespace {
constinit Seam<Keychain> seam;
}

Keychain& keychain() {
    return seam.get([] { return std::make_shared<FileKeychain>(FileKeychain::defaultFile()); });
}

void installKeychain(std::shared_ptr<Keychain> store) { seam.install(std::move(store)); }

}  // namespace platform
