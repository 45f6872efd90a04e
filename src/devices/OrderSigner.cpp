/*
 * Turns an order text into a signed one: the key's RSA-SHA1 signature is base64-encoded,
 * percent-escaped and appended with its type, and a key that cannot sign makes each step return
 * nothing.
 */
#include "devices/OrderSigner.h"

#include "platform/crypto/Digest.h"
#include "util/StringExtensions.h"

namespace tracker {

// Signing the empty text tests the key itself, so a key that is present but unusable also gives
// false.
bool OrderSigner::canSign() const {
    return !privateKey_.empty() && platform::crypto::rsaSha1Sign(privateKey_.reveal(), "").has_value();
}

std::optional<std::string> OrderSigner::signString(std::string_view orderText) const {
    auto signature = platform::crypto::rsaSha1Sign(privateKey_.reveal(), orderText);
    if (!signature) return std::nullopt;
    // Base64 leaves only "+", "/" and "=" outside letters and digits, all in the escape set.
    return StringExtensions::percentEscaped(platform::crypto::base64Encode(*signature), "");
}

std::optional<std::string> OrderSigner::signedOrder(const std::string& orderText) const {
    auto signature = signString(orderText);
    if (!signature) return std::nullopt;
    return orderText + "&sign=\"" + *signature + "\"&sign_type=\"RSA\"";
}

}  // namespace tracker
