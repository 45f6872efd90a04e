#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Secret.h"

namespace tracker {

// Signs order texts with the merchant's private key, which never leaves this object.
class OrderSigner {
public:
    explicit OrderSigner(platform::Secret privateKey) : privateKey_(std::move(privateKey)) {}

    // Whether the key can be read and sign at all.
    bool canSign() const;
    // The base64 RSA-SHA1 signature, escaped for the order text; none when the key cannot sign.
    std::optional<std::string> signString(std::string_view orderText) const;
    // The order text with its signature and signature type appended; none when signing fails.
    std::optional<std::string> signedOrder(const std::string& orderText) const;

private:
    platform::Secret privateKey_;
};

}  // namespace tracker
