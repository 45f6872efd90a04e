#pragma once

#include <memory>
#include <string>

#include "shared/DeviceRecord.h"
#include "shared/SaveSequence.h"

namespace tracker {

// The records screens share, one per thing, found one way: a device's by its `sn`, the adds of a
// new account by the account's name. They live from first use until a sign-in starts a new
// session (tests reset them between cases too); after that a screen or a save on its way that
// still holds one keeps it, but no new screen finds it. Main loop only.
class SharedRecords {
public:
    // The record of the device `sn` names. A device without one shares its record with no other.
    static std::shared_ptr<DeviceRecord> device(const std::string& sn);
    // The sequence the adds of the account `name` go out in.
    static std::shared_ptr<SaveSequence> accountSaves(const std::string& name);
    // Lets go of every record: the next use of a key makes a new one.
    static void reset();
};

}  // namespace tracker
