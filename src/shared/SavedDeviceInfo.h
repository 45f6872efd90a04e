#pragma once

#include <string>

#include "platform/core/Notification.h"
#include "service/records/Car.h"
#include "shared/ValueRecord.h"

namespace tracker {

// What an edit of a device stores. Accepted, it is the device's record on every screen of the
// device: the edit screen writes it into the record it was handed and tells the other screens with
// the notification kNotification. Every edit screen of a device shares one record of these values
// (what the service took, the save on its way), so a screen opened while a save is on its way
// starts from that save.
struct SavedDeviceInfo {
    static constexpr const char* kNotification = "deviceInfoSaved";

    std::string sn;  // the device
    std::string tname;
    std::string sim;
    std::string simpwd;
    std::string chepai;

    bool operator==(const SavedDeviceInfo&) const = default;

    // What an edit screen of the device starts from: `held`, what its opener holds of the service,
    // unless a save of the device is on its way.
    static SavedDeviceInfo startingPoint(const SavedDeviceInfo& held);
    // This edit goes out as the device's save; the returned point is when.
    RecordTicket send() const;
    // The service took this edit, sent at `sent`. False where it took a save sent later first: the
    // older one answering late then becomes no screen's record.
    bool taken(RecordTicket sent) const;
    // The service refused this edit, sent at `sent`: the device's values go back to what it took.
    void refused(RecordTicket sent) const;
    // A read of the device `sn` asked at `asked` brought `answer`: an edit the service took since
    // stays the device's values over it.
    static void keepOver(const std::string& sn, RecordTicket asked, Car& answer);
    void writeInto(Car& car) const;
    void post() const;
    // What a posted notice carries.
    static SavedDeviceInfo of(const platform::Notification& notice);
};

}  // namespace tracker
