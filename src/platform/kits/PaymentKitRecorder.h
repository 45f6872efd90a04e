#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kits/PaymentKit.h"

namespace platform::kits {

// A payment kit for tests: records every URL handed to it and answers each with the scripted
// result, when one is set.
class PaymentKitRecorder final : public PaymentKit {
public:
    void processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) override {
        urls_.push_back(url);
        if (answer && callback) callback(*answer);
    }

    const std::vector<std::string>& urls() const { return urls_; }
    std::optional<PaymentResult> answer;

private:
    std::vector<std::string> urls_;
};

}  // namespace platform::kits
