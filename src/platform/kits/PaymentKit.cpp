#include "platform/kits/PaymentKit.h"

#include <mutex>

#include "platform/kits/PaymentKitStandin.h"

namespace platform::kits {

namespace {

std::mutex installMutex;
std::shared_ptr<PaymentKit> installed;

}  // namespace

PaymentKit& paymentKit() {
    std::lock_guard lock(installMutex);
    if (!installed) installed = std::make_shared<PaymentKitStandin>();
    return *installed;
}

void installPaymentKit(std::shared_ptr<PaymentKit> kit) {
    std::lock_guard lock(installMutex);
    installed = std::move(kit);
}

}  // namespace platform::kits
