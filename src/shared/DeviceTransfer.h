#pragma once

#include <string>

#include "platform/core/Notification.h"
#include "service/records/Car.h"
#include "shared/ValueRecord.h"

namespace tracker {

// A move of a device to another account that the service took. From then on it is the device's
// owner on every screen of the device: the transfer screen writes it into the record it was
// handed and tells the other screens with the notification kNotification, and it stays over any
// read of the device asked before it.
struct DeviceTransfer {
    static constexpr const char* kNotification = "deviceTransferred";

    std::string sn;  // the device
    std::string vipID;  // the receiving account
    std::string accountName;  // its name, the device's managing account from now on

    // The service took this transfer now.
    void taken() const;
    // A read of the device `sn` asked at `asked` brought `answer`: a transfer the service took
    // since stays the device's owner over it.
    static void keepOver(const std::string& sn, RecordTicket asked, Car& answer);
    void writeInto(Car& car) const;
    void post() const;
    // What a posted notice carries.
    static DeviceTransfer of(const platform::Notification& notice);
};

}  // namespace tracker
