#include "commands/OrderVC.h"

#include "commands/Chaosucell.h"
#include "commands/CommandTexts.h"
#include "commands/SpeedCell.h"
#include "platform/ui/Banner.h"

// The screen's side of the alarm settings: what their reads and saves draw.
namespace tracker {

void OrderVC::readFailed() { platform::ui::Banner::showError(command_texts::kNetworkError); }

void OrderVC::showSpeed(const std::string& limit) {
    if (cellcs_) {
        if (auto field = cellcs_->speedtf()) field->setText(limit);
    }
    setLabel(speedLabel_, limit + "km/h");
}

void OrderVC::showArea(const std::string& text) { setLabel(qyAlarmLab_, text); }

void OrderVC::showChannels(const std::string& text) { setLabel(vibrationAlarmLab_, text); }

bool OrderVC::choosingChannels() const {
    auto dialog = alarmModeDialog_.lock();
    return dialog && dialog->isVisible();
}

std::pair<std::string, std::string> OrderVC::typedContact() {
    if (!cell_) return {};
    auto blanked = [](const std::shared_ptr<platform::ui::TextField>& field) {
        if (!field) return std::string();
        if (AlarmSettings::characters(field->text()) < 2) field->setText("");
        return field->text();
    };
    return {blanked(cell_->phoneLabel()), blanked(cell_->emailLabel())};
}

}  // namespace tracker
