#include "commands/SwitchRecord.h"

namespace tracker {

void SwitchRecord::show(CommandSwitch which, std::shared_ptr<platform::ui::Switch> view) {
    Entry& switched = entry(which);
    switched.view = std::move(view);
    switched.record.watch([shown = switched.view.get()](bool on) { shown->setOn(on); });
    switched.view->setOn(switched.record.value());
}

}  // namespace tracker
