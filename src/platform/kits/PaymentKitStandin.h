#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/kits/PaymentKit.h"

namespace platform::kits {

// The program's payment kit. A payment result comes back as a URL whose query carries
// "resultStatus", "memo" and "result", percent-escaped; a URL without "resultStatus" is no
// payment result.
class PaymentKitStandin final : public PaymentKit {
public:
    void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) override;

    // The payment result a URL carries, if any.
    static std::optional<PaymentResult> resultOf(std::string_view url);
};

}  // namespace platform::kits
