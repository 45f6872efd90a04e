/*
 * Holds the installed payment kit and the application opener. A URL opened from outside goes to
 * the opener when one is installed. With no opener it goes straight to the payment kit with no
 * callback, so only a pending order's own callback can receive the result.
 */
#include "platform/kits/PaymentKit.h"

#include "platform/core/Seam.h"
#include "platform/kits/PaymentKitStandin.h"

namespace platform::kits {

namespace {
constinit Seam<PaymentKit> seam;

ApplicationOpener& opener() {
    static ApplicationOpener installed;
    return installed;
}
}

PaymentKit& paymentKit() {
    return seam.get([] { return std::make_shared<PaymentKitStandin>(); });
}

void installPaymentKit(std::shared_ptr<PaymentKit> kit) { seam.install(std::move(kit)); }

void installApplicationOpener(ApplicationOpener o) { opener() = std::move(o); }

void openApplicationWithURL(const std::string& url) {
    if (opener()) {
        opener()(url);
    } else {
        paymentKit().processOrderWithPaymentResult(url, nullptr);
    }
}

}  // namespace platform::kits
