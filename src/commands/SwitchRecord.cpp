/*
 * Binds each command switch to a value record and keeps a shown switch view following that record.
 */
#include "commands/SwitchRecord.h"

namespace tracker {

void SwitchRecord::share(CommandSwitch which, std::shared_ptr<ValueRecord<bool>> record) {
    entry(which).record = std::move(record);
}

void SwitchRecord::show(CommandSwitch which, std::shared_ptr<platform::ui::Switch> view) {
    Entry& switched = entry(which);
    switched.view = std::move(view);
    // A shared record may outlive this screen's view.
    switched.watch = switched.record->watch([shown = std::weak_ptr(switched.view)](bool on) {
        if (auto view = shown.lock()) view->setOn(on);
    });
    // The view is drawn from the current value now, not only on later changes.
    switched.view->setOn(switched.record->value());
}

}  // namespace tracker
