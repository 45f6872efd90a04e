#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kits/PaymentKit.h"

namespace platform::kits {

// The program's payment kit. A payment result comes back as a URL whose query carries
// "resultStatus", "memo" and "result", percent-escaped; a URL without "resultStatus" is no
// payment result. An order is paid when its signature verifies with the public key in the PEM
// file of the setting payment_kit_public_key_file ("9000"); otherwise it is refused ("4000").
// Each order handed over becomes one log line for the person at the console, as the payment
// sheet shows it: "payment: order TRADE_NUMBER, TOTAL_FEE".
class PaymentKitStandin final : public PaymentKit {
public:
    void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) override;
    void payOrder(const std::string& orderString, const std::string& scheme, PaymentCallback callback) override;

    // The payment result a URL carries, if any.
    static std::optional<PaymentResult> resultOf(std::string_view url);
    // Whether the order text carries a signature over the rest that verifies with `publicKeyPem`.
    static bool signatureVerifies(std::string_view orderString, std::string_view publicKeyPem);

private:
    // Orders waiting for their result, by trade number.
    std::map<std::string, PaymentCallback> pending_;
};

}  // namespace platform::kits
