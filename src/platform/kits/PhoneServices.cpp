#include "platform/kits/PhoneServices.h"

#include <mutex>

#include "platform/kits/PhoneServicesStandin.h"

namespace platform::kits {

namespace {

std::mutex installMutex;
std::shared_ptr<PhoneServices> installed;

}  // namespace

PhoneServices& phoneServices() {
    std::lock_guard lock(installMutex);
    if (!installed) installed = std::make_shared<PhoneServicesStandin>();
    return *installed;
}

void installPhoneServices(std::shared_ptr<PhoneServices> services) {
    std::lock_guard lock(installMutex);
    installed = std::move(services);
}

}  // namespace platform::kits
