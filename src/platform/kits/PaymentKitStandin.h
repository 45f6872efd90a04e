#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Timer.h"
#include "platform/kits/PaymentKit.h"
#include "platform/ui/KitSheet.h"

namespace platform::kits {

// The program's payment kit. A payment result comes back as a URL whose query carries
// "resultStatus", "memo" and "result", percent-escaped; a URL without "resultStatus" is no
// payment result. An order whose signature does not verify with the public key in the PEM file
// of the setting payment_kit_public_key_file is refused ("4000") and logged; one that verifies gets the
// status of the setting payment_kit_outcome ("9000" paid, "8000" being confirmed, "6001"
// cancelled, "4000" refused). While an order is handled the kit's sheet covers the application
// ("order TRADE_NUMBER, TOTAL_FEE"); then the sheet goes, the kit reports
// "payment: order TRADE_NUMBER, TOTAL_FEE: STATUS" and the result returns to the application.
class PaymentKitStandin final : public PaymentKit {
public:
    // How long the sheet shows an order, as a person takes to confirm it.
    static constexpr std::chrono::seconds kSheetTime{2};

    PaymentKitStandin() = default;
    PaymentKitStandin(const PaymentKitStandin&) = delete;
    PaymentKitStandin& operator=(const PaymentKitStandin&) = delete;
    // Orders still on their sheet are dropped, sheets and all.
    ~PaymentKitStandin() override;

    void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) override;
    void payOrder(const std::string& orderString, const std::string& scheme, PaymentCallback callback) override;

    // The payment result a URL carries, if any.
    static std::optional<PaymentResult> resultOf(std::string_view url);
    // Whether the order text carries a signature over the rest that verifies with `publicKeyPem`.
    static bool signatureVerifies(std::string_view orderString, std::string_view publicKeyPem);

private:
    struct Handling {
        std::shared_ptr<ui::KitSheet> sheet;
        std::shared_ptr<Timer> timer;
    };
    // The status the kit gives an order, with a log line naming the setting that refuses it.
    static std::string statusOf(std::string_view orderString);

    // Orders waiting for their result, by trade number.
    std::map<std::string, PaymentCallback> pending_;
    // Orders on their sheet, by sheet.
    std::map<const ui::KitSheet*, Handling> handling_;
};

}  // namespace platform::kits
