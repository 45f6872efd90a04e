#pragma once

#include <array>
#include <memory>
#include <optional>

#include "commands/CommandSwitch.h"
#include "platform/ui/Switch.h"

namespace tracker {

// Where each switch of the command screen stands: what the device or the service said, what the
// user set since, and where a change that fails goes back to. A row's switch is drawn from here,
// never from the device's state bits, which lag behind the commands the service still holds.
// Once a row is built the record keeps its switch view showing what it holds.
class SwitchRecord {
public:
    bool isOn(CommandSwitch which) const { return entry(which).on; }

    // What the device or the service says; a change still open is left to its command or save.
    void read(CommandSwitch which, bool on);
    // The user set the switch; it holds `on` until the change fails or is called off.
    void change(CommandSwitch which, bool on);
    // The change was saved as `on`.
    void confirm(CommandSwitch which, bool on);
    // A failed or called-off change: the switch goes back to where it stood. False where no change
    // was open or the switch stands there already.
    bool putBack(CommandSwitch which);

    // The row's switch view, or null before its row is first built.
    const std::shared_ptr<platform::ui::Switch>& view(CommandSwitch which) const { return entry(which).view; }
    // The row's view, drawn as recorded each time the row is built.
    void show(CommandSwitch which, std::shared_ptr<platform::ui::Switch> view);

private:
    struct Entry {
        bool on = false;
        // Where the switch stood before the change still open.
        std::optional<bool> before;
        std::shared_ptr<platform::ui::Switch> view;
    };

    Entry& entry(CommandSwitch which) { return entries_[static_cast<std::size_t>(which) - 1]; }
    const Entry& entry(CommandSwitch which) const { return entries_[static_cast<std::size_t>(which) - 1]; }
    static void stand(Entry& entry, bool on);

    std::array<Entry, 7> entries_;
};

}  // namespace tracker
