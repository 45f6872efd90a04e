#pragma once

#include "service/ledger/ChangeLedger.h"

namespace support {

// Starts a test with no change of the user's and leaves none behind. Declared as a fixture's first
// member, it ends after everything that may hold a change (a loop's posted answers too).
class FreshLedger {
public:
    FreshLedger() { tracker::ChangeLedger::reset(); }
    ~FreshLedger() { tracker::ChangeLedger::reset(); }
    FreshLedger(const FreshLedger&) = delete;
    FreshLedger& operator=(const FreshLedger&) = delete;
};

}  // namespace support
