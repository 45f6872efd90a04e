#include "platform/kits/PaymentKit.h"

#include "platform/core/Seam.h"
#include "platform/kits/PaymentKitStandin.h"

namespace platform::kits {

namespace {
constinit Seam<PaymentKit> seam;
}

PaymentKit& paymentKit() {
    return seam.get([] { return std::make_shared<PaymentKitStandin>(); });
}

void installPaymentKit(std::shared_ptr<PaymentKit> kit) { seam.install(std::move(kit)); }

}  // namespace platform::kits
