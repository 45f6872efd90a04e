/*
 * Turns the answers of the command screen's dialogs, pickers and alerts into pending commands.
 * Each handler fills the fields of `pending_` that its command needs and marks the affected record
 * as changed: the owner number, work mode, listen mode or a switch. It then hands the same values
 * to `loadDataWithPar`, whose last argument names the command route. A refusal either returns
 * early or puts the changed record back, so the screen goes on showing the device's state. Several
 * handlers first reset `tags_` to `kNoSwitchTag`, so that no earlier switch tag is carried over to
 * the next command.
 */
#include "commands/OrderVC.h"

#include <algorithm>

#include "commands/AlarmChannels.h"
#include "commands/CommandDelivery.h"
#include "commands/CommandDialogRules.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Label.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;

}  // namespace

// ---- The answers of the dialogs ------------------------------------------------------------------

void OrderVC::dialogAnswered() { poll_->countFromOne(); }

// The tag is cleared even on a refusal, so `commandSwitch` later finds no switch attached to this
// dialog's command.
void OrderVC::alarmModeAnswered(int tag, bool confirmed) {
    tags_ = kNoSwitchTag;
    if (confirmed) alarmModeConfirmed(tag);
}

void OrderVC::alarmModeConfirmed(int tag) {
    // The channels are chosen first, on either dialog. The command itself goes out only while the
    // vibration switch is on and at least one channel is flagged.
    alarms_->chooseChannels(tag == CommandDialogs::kIotAlarmModeDialogTag);
    if (!switches_.isOn(CommandSwitch::vibration)) return;
    const AlarmSettings& alarm = alarms_->settings();
    pending_.pars = AlarmChannels::judgePar(alarm.markStr.value());
    // These fields are set before the channel count is checked, so they already hold this attempt
    // when the error banner stops the send.
    pending_.urls = "selWXBD";
    pending_.isSend = judgeIssend();
    pending_.types = "KQ";
    if (alarm.flagCount == 0) {
        Banner::showError("必须选择一种报警方式！");
        return;
    }
    // Only the plain alarm mode dialog sets `flagZD_`: 1 when the charged channel is chosen
    // (`flagcd` 1) and the car takes the work mode at once, otherwise 0. After the IoT dialog it
    // keeps its earlier value.
    if (tag == CommandDialogs::kAlarmModeDialogTag) {
        const bool chargedChannel = alarm.flagcd == 1;
        flagZD_ = chargedChannel && CommandDelivery::takesWorkModeAtOnce(*car_) ? 1 : 0;
    }
    loadDataWithPar(pending_.pars, "KQ", pending_.isSend, "", "", "", "selWXBD");
}

// Both outcomes go to the alarm settings; a refusal puts the overspeed switch back.
void OrderVC::overspeedAnswered(bool confirmed, const std::string& limit) {
    if (confirmed) {
        alarms_->overspeedConfirmed(limit);
    } else {
        alarms_->putOverspeedSwitchBack();
    }
}

void OrderVC::contactConfirmed(const std::string& phone, const std::string& email) {
    const std::string owner = QNBUTL::trim(ownerNumber_.value());
    // This path is taken only when the screen's row titles include an owner number or SOS number
    // row.
    const bool ownerRow = std::find_if(setupArr_.begin(), setupArr_.end(), [](const std::string& title) {
                              return title == "车主号码" || title == "SOS号码";
                          }) != setupArr_.end();
    // An alarm phone becomes the owner number of a device that has none yet.
    if (ownerRow && AlarmSettings::characters(owner) < 2 && AlarmSettings::characters(phone) >= 2 &&
        AlarmSettings::validateMobile(phone)) {
        // A car without a serial number sends the empty text.
        const std::string sn = car_->get(Car::sn).value_or("");
        const std::string type = CommandDialogRules::ownerNumberType(*car_);
        ownerNumber_.change(phone);
        // `sent` is captured by both callbacks, so an accepting answer confirms the change made
        // just above, while any other result or a transport failure puts it back.
        const RecordTicket sent = recordTicket();
        request(
            "commSOS",
            {{"sn", sn}, {"tel", phone}, {"type", type}, {"issend", CommandDelivery::judgeIssend(*car_, "commSOS")}},
            sn,
            [phone, sent](OrderVC& screen, const GpsEnvelope& answer) {
                // Only the result "1" counts as accepted.
                if (answer.result() == "1") {
                    screen.ownerNumber_.confirm(sent, phone);
                } else {
                    screen.ownerNumber_.putBack(sent);
                }
            },
            [sent](OrderVC& screen) { screen.ownerNumber_.putBack(sent); });
    }
    // The alarm contact is handed on whether or not the owner number request went out.
    alarms_->contactConfirmed(phone, email);
}

void OrderVC::ownerNumberAnswered(bool confirmed, const std::string& number) {
    tags_ = kNoSwitchTag;
    if (confirmed) ownerNumberConfirmed(number);
}

// The route is set before the number is checked, so it stays set even when the number is refused.
void OrderVC::ownerNumberConfirmed(const std::string& number) {
    pending_.urls = "commSOS";
    if (!number.empty() && !AlarmSettings::validateMobile(number)) {
        Banner::showError("您输入的号码有误！");
        return;
    }
    // An empty number sends the type "QC"; any other number sends the type the car's rules give.
    pending_.type = number.empty() ? "QC" : CommandDialogRules::ownerNumberType(*car_);
    pending_.isSend = judgeIssend();
    pending_.content = number;
    // The record changes before the send, so `putCommandBack` can restore the earlier number if
    // the command fails.
    ownerNumber_.change(number);
    loadDataWithPar("", pending_.type, pending_.isSend, number, "", "", "commSOS");
}

// Anything but a cut confirmed with the password leaves the device as it is, and its switch with it.
void OrderVC::cutOffAnswered(bool sent) {
    // `switchAction3` already turned the remote cut switch on, so a refusal has to put it back.
    if (!sent) {
        switches_[CommandSwitch::remoteCut].putBack();
        return;
    }
    pending_.urls = "commYL";
    pending_.type = "DY";
    pending_.isSend = judgeIssend();
    // `tags_` is left as `switchAction3` set it (3), so `commandSwitch` still maps this command to
    // the remote cut switch turned on.
    loadDataWithPar("", "DY", pending_.isSend, "", "", "", "commYL");
}

void OrderVC::workModeAnswered(bool confirmed) {
    tags_ = kNoSwitchTag;
    // The route and delivery flag are set even when the dialog is refused.
    pending_.urls = "commGZ";
    pending_.isSend = judgeIssend();
    if (!confirmed) return;
    // The last pending time is passed in. An empty choice means no mode was picked, and nothing is
    // sent.
    const auto choice = dialogs_->workModeChoice(*car_, pending_.time);
    if (!choice) {
        Banner::showError("请选择工作模式");
        return;
    }
    pending_.mode = choice->mode;
    pending_.time = choice->time;
    // The work mode record changes before the send, which lets `putCommandBack` restore it.
    workMode_.change(WorkMode::commanded(*car_, choice->mode, choice->time));
    loadDataWithPar("", "", pending_.isSend, pending_.mode, pending_.time, "", "commGZ");
}

// ---- The pickers and alerts --------------------------------------------------------------------

void OrderVC::pickerDone(platform::ui::View& picker, const std::string& result) {
    // The picker is removed whatever its tag. The sleep label is written only while it exists.
    if (picker.tag() == kListenPickerTag) {
        listenChosen(result);
    } else if (picker.tag() == kSleepPickerTag && dormancyModelLab_) {
        dormancyModelLab_->setText(result);
    }
    removePicker();
}

void OrderVC::listenChosen(const std::string& choice) {
    // A listen choice goes on only when the switch is usable or an owner number is shown.
    const bool switchUsable = switchZD() && switchZD()->isEnabled();
    const bool ownerNumber = phoneNumberLab_ && !phoneNumberLab_->text().empty();
    if (!switchUsable && !ownerNumber) return;
    // The choice is kept until the alert is dismissed, where it becomes the listen mode.
    contentTag2_ = choice;
    const std::string current = monitorModeLab_ ? monitorModeLab_->text() : std::string();
    auto alert = platform::ui::AlertView::create("提示", CommandDialogRules::listenQuestion(current, choice),
                                                 weakSelf<platform::ui::AlertViewDelegate>(), "取消", {"确定"});
    alert->show();
}

void OrderVC::alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex) {
    // Only the WeChat prompt acts on a click. Its button 1 requests the QR code route.
    if (alertView.tag() == kWeChatPromptTag && buttonIndex == 1) loadDataWithPar("", "", "", "", "", "", "wxQRCode");
}

void OrderVC::alertViewDidDismissWithButtonIndex(platform::ui::AlertView& alertView, int buttonIndex) {
    tags_ = kNoSwitchTag;
    // The WeChat prompt is excluded here so its confirmation does not also send a listen command.
    // Any other alert confirmed at index 1 is taken as the listen alert.
    if (buttonIndex != 1 || alertView.tag() == kWeChatPromptTag) return;
    poll_->countFromOne();
    listenMode_.change(contentTag2_);
    pending_.urls = "commJT";
    // The type is derived from the remembered choice, not from the label.
    pending_.type = CommandDialogRules::listenType(contentTag2_);
    pending_.isSend = judgeIssend();
    loadDataWithPar("", pending_.type, pending_.isSend, "", "", "", "commJT");
}

}  // namespace tracker
