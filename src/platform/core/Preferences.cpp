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

}  // namespace platform
