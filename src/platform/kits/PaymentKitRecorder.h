#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kits/PaymentKit.h"

namespace platform::kits {

// A payment kit for tests: records every URL and order handed to it. A URL is answered with the
// scripted result, when one is set; an order waits until the test finishes it with any status.
class PaymentKitRecorder final : public PaymentKit {
public:
    struct PaidOrder {
        std::string orderString;
        std::string scheme;
        PaymentCallback callback;
    };

    void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) override {
        urls_.push_back(url);
        if (answer && callback) callback(*answer);
    }
    void payOrder(const std::string& orderString, const std::string& scheme, PaymentCallback callback) override {
        orders_.push_back({orderString, scheme, std::move(callback)});
    }
    // Answers the order at `index` with `status`; false when there is none.
    bool finish(std::size_t index, const std::string& status) {
        if (index >= orders_.size() || !orders_[index].callback) return false;
        auto callback = std::move(orders_[index].callback);
        orders_[index].callback = nullptr;
        callback(PaymentResult{{"resultStatus", status}, {"memo", ""}, {"result", ""}});
        return true;
    }

    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<PaidOrder>& orders() const { return orders_; }
    std::optional<PaymentResult> answer;

private:
    std::vector<std::string> urls_;
    std::vector<PaidOrder> orders_;
};

}  // namespace platform::kits
