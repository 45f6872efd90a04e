/*
 * Narrows the notification center's notices to one device's sn for a screen's callbacks, and
 * writes accepted edits and transfers over read answers that may predate them.
 */
#include "shared/AcceptedDeviceEdit.h"

#include "platform/core/NotificationCenter.h"

namespace tracker {

namespace {

// Observes `name`, running `heard` with each notice of the device `sn` as `Change` reads it.
template <class Change>
platform::Observation observeDevice(const char* name, const std::string& sn, std::function<void(const Change&)> heard) {
    return platform::notificationCenter().observe(
        name, [sn, heard = std::move(heard)](const platform::Notification& notice) {
            // Every notice of the name arrives here; it is read as Change, and one for another
            // device is dropped.
            const auto change = Change::of(notice);
            if (change.sn == sn) heard(change);
        });
}

}  // namespace

void AcceptedDeviceEdit::observe(const std::string& sn, Heard heard, Moved moved) {
    sn_ = sn;
    edits_ = observeDevice<SavedDeviceInfo>(SavedDeviceInfo::kNotification, sn, std::move(heard));
    // Without a Moved callback transfers_ is left unset, so the device's transfers go unheard.
    if (moved) transfers_ = observeDevice<DeviceTransfer>(DeviceTransfer::kNotification, sn, std::move(moved));
}

void AcceptedDeviceEdit::keepOver(const std::string& sn, RecordTicket asked, Car& answer) {
    SavedDeviceInfo::keepOver(sn, asked, answer);
    DeviceTransfer::keepOver(sn, asked, answer);
}

}  // namespace tracker
