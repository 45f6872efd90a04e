#pragma once

#include "devices/OrderSigner.h"
#include "platform/core/Settings.h"

namespace tracker {

// Whether the merchant's partner, seller and a private key that signs are all configured. When
// one is not, the log names the setting at fault (never a value), for the alert cannot tell them
// apart.
bool merchantConfigured(const platform::Settings& config, const OrderSigner& signer);

}  // namespace tracker
