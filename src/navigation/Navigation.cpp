/*
 * Keeps the one installed Navigation in a seam; the factory passed to get makes the
 * NavigationRecorder used while none is installed.
 */
#include "navigation/Navigation.h"

#include "navigation/NavigationRecorder.h"
#include "platform/core/Seam.h"

namespace tracker {

namespace {
constinit platform::Seam<Navigation> seam;
}

Navigation& navigation() {
    return seam.get([] { return std::make_shared<NavigationRecorder>(); });
}

void installNavigation(std::shared_ptr<Navigation> navigation) { seam.install(std::move(navigation)); }

}  // namespace tracker
