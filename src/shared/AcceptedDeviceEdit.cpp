#include "shared/AcceptedDeviceEdit.h"

#include "platform/core/NotificationCenter.h"

namespace tracker {

void AcceptedDeviceEdit::observe(const std::string& sn, Heard heard) {
    // The observation is a member: it ends with this object, so `this` outlives it.
    observation_ = platform::notificationCenter().observe(
        SavedDeviceInfo::kNotification, [this, sn, heard = std::move(heard)](const platform::Notification& notice) {
            auto saved = SavedDeviceInfo::of(notice);
            if (saved.sn != sn) return;
            heardAt_ = recordTicket();
            newest_ = std::move(saved);
            heard(*newest_);
        });
}

void AcceptedDeviceEdit::keepOver(RecordTicket asked, Car& answer) const {
    if (newest_ && asked < heardAt_) newest_->writeInto(answer);
}

}  // namespace tracker
