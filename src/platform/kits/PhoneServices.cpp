/*
 * Returns the installed phone services. The seam's factory makes a PhoneServicesStandin when
 * installPhoneServices put none there.
 */
#include "platform/kits/PhoneServices.h"

#include "platform/core/Seam.h"
#include "platform/kits/PhoneServicesStandin.h"

namespace platform::kits {

namespace {
constinit Seam<PhoneServices> seam;
}

PhoneServices& phoneServices() {
    return seam.get([] { return std::make_shared<PhoneServicesStandin>(); });
}

void installPhoneServices(std::shared_ptr<PhoneServices> services) { seam.install(std::move(services)); }

}  // namespace platform::kits
