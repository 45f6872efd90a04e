#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "shared/DeviceRecord.h"
#include "shared/SaveSequence.h"

namespace tracker {

// The records screens share, one per thing, found one way: a device's by the account signed in and
// its `sn`, the sequences its saves go out in by its `sn` alone (the service holds one state per
// device, whichever account changes it), the adds of a new account by the account's name. A record lives while a list, a screen
// or a save on its way holds it, across sign-ins: a save made after the account signed in again
// waits for the one of the session before, and an account signed in since finds records of its
// own. Main loop only.
class SharedRecords {
public:
    // From now on the devices found are `account`'s, and the changes the user makes are its.
    static void signIn(const std::string& account);
    // The record of the device `sn` names. A device without one shares its record with no other.
    static std::shared_ptr<DeviceRecord> device(const std::string& sn);
    // The sequence the saves of the record `name` of the device `sn` go out in, made with `keeps`
    // where none lives; a device without a number shares it with no other.
    static std::shared_ptr<SaveSequence> deviceSaves(const std::string& sn, const std::string& name,
                                                     std::weak_ptr<const void> keeps);
    // The sequence the adds of the account `name` go out in.
    static std::shared_ptr<SaveSequence> accountSaves(const std::string& name);
    // How many devices' records are kept track of, held or gone: what the records cost at most.
    static std::size_t kept();
    // Forgets every record and the account (a test's start): the next use of a key makes a new one.
    static void reset();
};

}  // namespace tracker
