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
};

// The installed payment kit: PaymentKitStandin unless another was installed.
PaymentKit& paymentKit();
void installPaymentKit(std::shared_ptr<PaymentKit> kit);

}  // namespace platform::kits
