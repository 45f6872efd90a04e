#pragma once

#include <functional>
#include <string>

#include "platform/core/Observation.h"
#include "service/records/Car.h"
#include "shared/SavedDeviceInfo.h"
#include "shared/ValueRecord.h"

namespace tracker {

// The accepted edits of one device as a screen of that device hears them. A read the screen asked
// before the newest edit was accepted may still answer with the values from before it: keepOver
// writes the edit over such an answer, so that the edit stays the device's record whichever comes
// last.
class AcceptedDeviceEdit {
public:
    using Heard = std::function<void(const SavedDeviceInfo&)>;

    AcceptedDeviceEdit() = default;
    // A copy would hear each edit twice.
    AcceptedDeviceEdit(const AcceptedDeviceEdit&) = delete;
    AcceptedDeviceEdit& operator=(const AcceptedDeviceEdit&) = delete;

    // From now on hears the accepted edits of the device `sn` names; `heard` runs with each.
    void observe(const std::string& sn, Heard heard);
    // `answer` is what a read asked at `asked` brought.
    void keepOver(RecordTicket asked, Car& answer) const;

private:
    std::string sn_;
    platform::Observation observation_;
};

}  // namespace tracker
