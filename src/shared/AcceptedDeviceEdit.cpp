#include "shared/AcceptedDeviceEdit.h"

#include "platform/core/NotificationCenter.h"

namespace tracker {

void AcceptedDeviceEdit::observe(const std::string& sn, Heard heard) {
    sn_ = sn;
    observation_ = platform::notificationCenter().observe(
        SavedDeviceInfo::kNotification, [sn, heard = std::move(heard)](const platform::Notification& notice) {
            const auto saved = SavedDeviceInfo::of(notice);
            if (saved.sn == sn) heard(saved);
        });
}

void AcceptedDeviceEdit::keepOver(RecordTicket asked, Car& answer) const { SavedDeviceInfo::keepOver(sn_, asked, answer); }

}  // namespace tracker
