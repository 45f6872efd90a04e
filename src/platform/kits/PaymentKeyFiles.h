#pragma once

#include "platform/core/Settings.h"

namespace platform::kits {

// Names at start-up, as the settings' other problems are named, each key file of the payment
// settings that cannot serve: the merchant's private key file (unless the key is given directly)
// and the payment kit's public key file. The log names the setting and what follows from it; the
// file's own fault (missing, not to be trusted, too large) is named by the key file's reader. A
// key file not set is no fault here: payment names it when it is needed.
void reportPaymentKeyFiles(const Settings& config);

}  // namespace platform::kits
