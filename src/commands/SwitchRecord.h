#pragma once

#include <array>
#include <memory>

#include "commands/CommandSwitch.h"
#include "platform/core/Observation.h"
#include "shared/ValueRecord.h"
#include "platform/ui/Switch.h"

namespace tracker {

// The record of each switch of the command screen: what the device or the service said, what the
// user set since, and where a change that fails goes back to. A row's switch is drawn from here,
// never from the device's state bits, which lag behind the commands the service still holds.
// Once a row is built the record keeps its switch view showing what it holds.
class SwitchRecord {
public:
    ValueRecord<bool>& operator[](CommandSwitch which) { return *entry(which).record; }
    const ValueRecord<bool>& operator[](CommandSwitch which) const { return *entry(which).record; }
    bool isOn(CommandSwitch which) const { return entry(which).record->value(); }

    // The switch shows and sets `record`, which other screens share, from now on.
    void share(CommandSwitch which, std::shared_ptr<ValueRecord<bool>> record);

    // The row's switch view, or null before its row is first built.
    const std::shared_ptr<platform::ui::Switch>& view(CommandSwitch which) const { return entry(which).view; }
    // The row's view, drawn as recorded each time the row is built.
    void show(CommandSwitch which, std::shared_ptr<platform::ui::Switch> view);

private:
    struct Entry {
        std::shared_ptr<ValueRecord<bool>> record = std::make_shared<ValueRecord<bool>>();
        std::shared_ptr<platform::ui::Switch> view;
        // The view follows the record while this screen lives; every screen sharing it follows it.
        platform::Observation watch;
    };

    Entry& entry(CommandSwitch which) { return entries_[static_cast<std::size_t>(which) - 1]; }
    const Entry& entry(CommandSwitch which) const { return entries_[static_cast<std::size_t>(which) - 1]; }

    std::array<Entry, 7> entries_;
};

}  // namespace tracker
