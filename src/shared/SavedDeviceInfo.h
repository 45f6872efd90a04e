#pragma once

#include <string>

#include "platform/core/Notification.h"
#include "service/records/Car.h"
#include "shared/ValueRecord.h"

namespace tracker {

// What an accepted edit stored for a device. From then on it is the device's record on every
// screen of the device: the edit screen writes it into the record it was handed and tells the
// other screens with the notification kNotification.
struct SavedDeviceInfo {
    static constexpr const char* kNotification = "deviceInfoSaved";

    std::string sn;  // the device
    std::string tname;
    std::string sim;
    std::string simpwd;
    std::string chepai;

    // This save, sent at `sent`, is the newest the service took of its device: false where a save
    // sent later was taken first, so that the older one answering late does not overwrite it.
    bool takeAsNewest(RecordTicket sent) const;
    void writeInto(Car& car) const;
    void post() const;
    // What a posted notice carries.
    static SavedDeviceInfo of(const platform::Notification& notice);
};

}  // namespace tracker
