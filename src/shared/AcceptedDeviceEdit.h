#pragma once

#include <functional>
#include <string>

#include "platform/core/Observation.h"
#include "service/records/Car.h"
#include "shared/DeviceTransfer.h"
#include "shared/SavedDeviceInfo.h"
#include "shared/ValueRecord.h"

namespace tracker {

// The accepted edits and transfers of one device as a screen of that device hears them. A read the
// screen asked before the newest one was accepted may still answer with the values from before it:
// keepOver writes it over such an answer, so that it stays the device's record whichever comes
// last.
class AcceptedDeviceEdit {
public:
    using Heard = std::function<void(const SavedDeviceInfo&)>;
    using Moved = std::function<void(const DeviceTransfer&)>;

    AcceptedDeviceEdit() = default;
    // A copy would hear each edit twice.
    AcceptedDeviceEdit(const AcceptedDeviceEdit&) = delete;
    AcceptedDeviceEdit& operator=(const AcceptedDeviceEdit&) = delete;

    // From now on hears the accepted edits of the device `sn` names, and where `moved` is given
    // its accepted transfers; `heard` runs with each edit, `moved` with each transfer.
    void observe(const std::string& sn, Heard heard, Moved moved = {});
    // `answer` is what a read asked at `asked` brought.
    void keepOver(RecordTicket asked, Car& answer) const { keepOver(sn_, asked, answer); }
    // The same for a read of the device `sn` by a screen that holds many devices.
    static void keepOver(const std::string& sn, RecordTicket asked, Car& answer);

private:
    std::string sn_;
    platform::Observation edits_;
    platform::Observation transfers_;
};

}  // namespace tracker
