#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::kits {

// A payment result as the kit reports it: "resultStatus", "memo" and "result".
using PaymentResult = std::map<std::string, std::string>;
using PaymentCallback = std::function<void(const PaymentResult&)>;

// The outside payment kit.
class PaymentKit {
public:
    virtual ~PaymentKit() = default;
    // The kit's processing of a URL that opened the application: when the URL carries a payment
    // result, the callback gets it; any other URL is ignored.
    virtual void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) = 0;
    // Pays a signed order text. The result returns to the application as a URL of `scheme`,
    // which the application hands back to processOrderWithPaymentResult; `callback` gets it once.
    virtual void payOrder(const std::string& orderString, const std::string& scheme, PaymentCallback callback) = 0;
};

// How a URL reaches the application from outside (the application delegate installs it).
using ApplicationOpener = std::function<void(const std::string& url)>;
void installApplicationOpener(ApplicationOpener opener);
// Opens the application with a URL; without an installed opener the payment kit processes it.
void openApplicationWithURL(const std::string& url);

// The installed payment kit: PaymentKitStandin unless another was installed.
PaymentKit& paymentKit();
void installPaymentKit(std::shared_ptr<PaymentKit> kit);

}  // namespace platform::kits
