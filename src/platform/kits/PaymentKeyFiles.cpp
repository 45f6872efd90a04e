/*
 * Checks at start-up that the configured payment key files can be read and used. It logs one line
 * for each unusable file and stops nothing.
 */
#include "platform/kits/PaymentKeyFiles.h"

#include <string>

#include "platform/core/KeyFile.h"
#include "platform/core/Log.h"
#include "platform/crypto/Digest.h"

namespace platform::kits {

void reportPaymentKeyFiles(const Settings& config) {
    const std::string privateFile = config.value("merchant_private_key_file");
    // A key given directly is the one used: the file is not read.
    if (!privateFile.empty() && !config.holds("merchant_private_key")) {
        const auto pem = readKeyFile(privateFile, KeyFileKind::Private);
        // The private key is tested by signing an empty text, which fails when the file reads but
        // holds no RSA private key that can sign.
        if (!pem || !crypto::rsaSha1Sign(*pem, "")) {
            log("settings: merchant_private_key_file holds no private key that signs; payment refuses to start");
        }
    }
    const std::string publicFile = config.value("payment_kit_public_key_file");
    if (!publicFile.empty()) {
        const auto pem = readKeyFile(publicFile, KeyFileKind::Public);
        if (!pem || !crypto::isRsaPublicKey(*pem)) {
            log("settings: payment_kit_public_key_file holds no public key; every order is refused");
        }
    }
}

}  // namespace platform::kits
