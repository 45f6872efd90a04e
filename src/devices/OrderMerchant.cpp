/*
 * Decides whether orders can be paid. The first missing setting or key problem is logged, and
 * merchantConfigured then returns false.
 */
#include "devices/OrderMerchant.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace tracker {

namespace {

std::optional<std::string_view> faultOf(const platform::Settings& config, const OrderSigner& signer) {
    if (config.value("merchant_partner").empty()) return "merchant_partner is not set";
    if (config.value("merchant_seller").empty()) return "merchant_seller is not set";
    // Once the signer can sign, the key settings are not examined. Otherwise the message names the
    // setting that failed to give a key.
    if (signer.canSign()) return std::nullopt;
    // A key given directly is the one used, whatever the file holds.
    if (config.holds("merchant_private_key")) return "merchant_private_key holds no private key";
    if (config.value("merchant_private_key_file").empty()) {
        return "neither merchant_private_key nor merchant_private_key_file is set";
    }
    return "merchant_private_key_file holds no private key";
}

}  // namespace

bool merchantConfigured(const platform::Settings& config, const OrderSigner& signer) {
    const auto fault = faultOf(config, signer);
    // Only the first fault found is logged, under the "renewal:" prefix.
    if (fault) platform::log("renewal: " + std::string(*fault) + "; nothing is paid");
    return !fault;
}

}  // namespace tracker
