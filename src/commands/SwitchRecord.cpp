#include "commands/SwitchRecord.h"

namespace tracker {

void SwitchRecord::stand(Entry& entry, bool on) {
    entry.on = on;
    if (entry.view) entry.view->setOn(on);
}

void SwitchRecord::read(CommandSwitch which, bool on) {
    Entry& switched = entry(which);
    if (!switched.before) stand(switched, on);
}

void SwitchRecord::change(CommandSwitch which, bool on) {
    Entry& switched = entry(which);
    // A user's change flips the switch, so it stood at the other side.
    switched.before = !on;
    stand(switched, on);
}

void SwitchRecord::confirm(CommandSwitch which, bool on) {
    Entry& switched = entry(which);
    switched.before.reset();
    stand(switched, on);
}

bool SwitchRecord::putBack(CommandSwitch which) {
    Entry& switched = entry(which);
    if (!switched.before) return false;
    const bool back = *switched.before;
    switched.before.reset();
    if (switched.on == back) return false;
    stand(switched, back);
    return true;
}

void SwitchRecord::show(CommandSwitch which, std::shared_ptr<platform::ui::Switch> view) {
    Entry& switched = entry(which);
    switched.view = std::move(view);
    stand(switched, switched.on);
}

}  // namespace tracker
