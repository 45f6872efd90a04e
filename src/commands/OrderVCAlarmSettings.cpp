#include "commands/OrderVC.h"

#include "commands/CommandTexts.h"
#include "platform/ui/Banner.h"

// The screen's side of the alarm settings: what their reads and saves draw.
namespace tracker {

void OrderVC::readFailed() { platform::ui::Banner::showError(command_texts::kNetworkError); }

void OrderVC::showSpeed(const std::string& limit) {
    dialogs_->showSpeed(limit);
    setLabel(speedLabel_, limit + "km/h");
}

void OrderVC::showArea(const std::string& text) { setLabel(qyAlarmLab_, text); }

void OrderVC::showChannels(const std::string& text) { setLabel(vibrationAlarmLab_, text); }

bool OrderVC::choosingChannels() const { return dialogs_->choosingChannels(); }

}  // namespace tracker
