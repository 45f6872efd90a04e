#include "commands/OrderVC.h"

#include "commands/Chaosucell.h"
#include "commands/CommandTexts.h"
#include "commands/SpeedCell.h"
#include "platform/core/Log.h"
#include "platform/ui/Banner.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using namespace command_texts;

}  // namespace

// ---- Alarm settings ------------------------------------------------------------------------

namespace {

void logServerFault(const GpsEnvelope& answer, const char* method) {
    if (answer.result() == "500") platform::log(std::string(method) + ": 服务器异常");
}

}  // namespace

OrderVC::Params OrderVC::deviceParams() const {
    return {{"t_id", car_->get(Car::t_id).value_or("")},
            {"vip_id", car_->get(Car::vip_id).value_or("")},
            {"sn", car_->get(Car::sn).value_or("")},
            {"tname", car_->get(Car::tName).value_or("")}};
}

void OrderVC::judgePhoneNum() {
    const std::string sn = car_->get(Car::sn).value_or("");
    request("selCS", {{"sn", sn}, {"t_id", car_->get(Car::t_id).value_or("")}}, sn, &OrderVC::overspeedRead,
            &OrderVC::readFailed);
}

void OrderVC::judgewl() {
    const std::string sn = car_->get(Car::sn).value_or("");
    request("selWL", {{"sn", sn}, {"t_id", car_->get(Car::t_id).value_or("")}}, sn, &OrderVC::geofenceRead,
            &OrderVC::readFailed);
}

void OrderVC::judgeqy() {
    const std::string sn = car_->get(Car::sn).value_or("");
    request("selQY", {{"sn", sn}, {"t_id", car_->get(Car::t_id).value_or("")}}, sn, &OrderVC::areaRead,
            &OrderVC::readFailed);
}

void OrderVC::judgeZD() {
    alarm_.zdstr.clear();
    const std::string sn = car_->get(Car::sn).value_or("");
    const unsigned read = ++channelReadsSent_;
    request(
        "selCheckedZD", {{"sn", sn}}, sn,
        [read](OrderVC& screen, const GpsEnvelope& answer) { screen.channelRead(read, answer); },
        &OrderVC::readFailed);
}

void OrderVC::readFailed() { Banner::showError(kNetworkError); }

void OrderVC::overspeedRead(const GpsEnvelope& answer) {
    logServerFault(answer, "selCS");
    alarm_.overspeedRead(answer);
    if (!AlarmSettings::fills(answer)) return;
    if (cellcs_) {
        if (auto field = cellcs_->speedtf()) field->setText(alarm_.speedString);
    }
    setLabel(speedLabel_, alarm_.speedString + "km/h");
    // A read never switches the alarm off.
    if (alarm_.csKG == "1") switches_.read(CommandSwitch::overspeed, true);
}

void OrderVC::geofenceRead(const GpsEnvelope& answer) {
    logServerFault(answer, "selWL");
    alarm_.geofenceRead(answer);
    if (AlarmSettings::fills(answer) && alarm_.wlKG == "1") switches_.read(CommandSwitch::geofence, true);
}

void OrderVC::areaRead(const GpsEnvelope& answer) {
    logServerFault(answer, "selQY");
    alarm_.areaRead(answer);
    if (!AlarmSettings::fills(answer)) return;
    switches_.read(CommandSwitch::area, alarm_.qyaco == "1");
    setLabel(qyAlarmLab_, alarm_.qyStr);
}

void OrderVC::channelRead(unsigned read, const GpsEnvelope& answer) {
    logServerFault(answer, "selCheckedZD");
    // The row tap that opened the dialog also asked; a slow answer must not undo the choice.
    if (read <= channelReadsBeforeChoice_) return;
    // The user may be ticking channels in an alarm mode dialog while the read comes back.
    auto dialog = alarmModeDialog_.lock();
    alarm_.channelRead(answer, dialog && dialog->isVisible());
    setLabel(vibrationAlarmLab_, alarm_.markStr);
}

void OrderVC::setSpeed(const std::string& limit) {
    setLabel(speedLabel_, limit + "km/h");
    alarm_.speedString = limit;
    if (cellcs_) {
        if (auto field = cellcs_->speedtf()) field->setText(limit);
    }
}

void OrderVC::loadDataWithIscs(const std::string& iscs, const std::string& aco, const std::string& spe) {
    AppHelper::showHUD(kWaitText);
    Params params = deviceParams();
    params.insert(params.end(), {{"iscs", iscs}, {"aco", aco}, {"spe", spe}});
    request(
        "upOrAddCS", std::move(params), car_->get(Car::t_id).value_or(""),
        [aco, spe](OrderVC& screen, const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                screen.overspeedSaveFailed();
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            screen.setSpeed(spe);
            screen.alarm_.isia = std::string("1");
            screen.switches_.confirm(CommandSwitch::overspeed, aco == "1");
        },
        &OrderVC::overspeedSaveFailed);
}

void OrderVC::overspeedSaveFailed() {
    commandFailed();
    putOverspeedSwitchBack();
}

void OrderVC::putOverspeedSwitchBack() { putAlarmSwitchBack(CommandSwitch::overspeed, alarm_.aco); }

void OrderVC::putAlarmSwitchBack(CommandSwitch which, std::string& flag) {
    if (switches_.putBack(which)) flag = std::string(switches_.isOn(which) ? "1" : "0");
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

void OrderVC::loadPhoneandemail() {
    AppHelper::showHUD(kWaitText);
    auto [tel, email] = typedContact();
    saveContact(tel, email, false);
}

void OrderVC::loadPhoneandemail2() {
    typedContact();
    std::string tel, email;
    if (alarm_.weilan) {
        tel = QNBUTL::trim(alarm_.weilan->tel);
        email = QNBUTL::trim(alarm_.weilan->email);
    }
    // A fence without a contact must not blank the one the screen holds.
    if (tel.empty() && email.empty()) {
        tel = alarm_.CSphoneNum;
        email = alarm_.CSemail;
    }
    if (tel.empty() && email.empty()) return;
    AppHelper::showHUD(kWaitText);
    saveContact(tel, email, true);
}

void OrderVC::saveContact(const std::string& tel, const std::string& email, bool thenGeofenceEditor) {
    Params params = deviceParams();
    params.insert(params.begin() + 1, {{"tel", tel}, {"email", email}});
    params.emplace_back("isexist", alarm_.isia);
    request(
        "remindME", std::move(params), car_->get(Car::t_id).value_or(""),
        [tel, email, thenGeofenceEditor](OrderVC& screen, const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                screen.commandFailed();
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            screen.alarm_.CSphoneNum = tel;
            screen.alarm_.CSemail = email;
            screen.alarm_.isia = std::string("1");
            if (thenGeofenceEditor) screen.pushGeofenceEditor();
        },
        &OrderVC::commandFailed);
}

void OrderVC::judgeButton() {
    request("upBtnWL", {{"t_id", car_->get(Car::t_id).value_or("")}, {"aco", alarm_.wlKG}},
            car_->get(Car::t_id).value_or(""), &OrderVC::fenceAlarmSaved, &OrderVC::fenceAlarmSaveFailed);
}

void OrderVC::fenceAlarmSaved(const GpsEnvelope& answer) {
    logServerFault(answer, "upBtnWL");
    if (answer.result() == "1") {
        Banner::showInfo("指令下发成功");
        switches_.confirm(CommandSwitch::geofence, alarm_.wlKG == "1");
        return;
    }
    // "500" or an unknown answer saved nothing either: the switch must not claim otherwise.
    Banner::showError("指令下发失败");
    putAlarmSwitchBack(CommandSwitch::geofence, alarm_.wlKG);
}

void OrderVC::fenceAlarmSaveFailed() {
    Banner::showError(kNetworkError);
    putAlarmSwitchBack(CommandSwitch::geofence, alarm_.wlKG);
}

void OrderVC::loadDataWithIsqy(const std::string& isqy, const std::string& aco, const std::string& type,
                               const std::string& name) {
    AppHelper::showHUD(kWaitText);
    Params params = deviceParams();
    params.insert(params.end(), {{"isqy", isqy}, {"plateaco", aco}, {"platetypes", type}, {"platename", name}});
    request(
        "upOrAddQY", std::move(params), car_->get(Car::t_id).value_or(""),
        [aco](OrderVC& screen, const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                screen.areaSaveFailed();
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            screen.alarm_.isqy = std::string("1");
            screen.switches_.confirm(CommandSwitch::area, aco == "1");
        },
        &OrderVC::areaSaveFailed);
}

void OrderVC::areaSaveFailed() {
    commandFailed();
    putAlarmSwitchBack(CommandSwitch::area, alarm_.qyaco);
}

void OrderVC::switchAction5(platform::ui::Switch& sender) {
    switches_.change(CommandSwitch::overspeed, sender.isOn());
    if (sender.isOn()) {
        alarm_.aco = std::string("1");
        openOverspeedDialog();
        return;
    }
    alarm_.aco = std::string("0");
    loadDataWithIscs("1", "0", alarm_.speedString);
}

void OrderVC::switchAction6(platform::ui::Switch& sender) {
    if (!alarm_.fenceStored()) {
        sender.setOn(false);
        QNBUTL::alert("请先设置围栏");
        return;
    }
    switches_.change(CommandSwitch::geofence, sender.isOn());
    alarm_.wlKG = std::string(sender.isOn() ? "1" : "0");
    judgeButton();
}

void OrderVC::switchAction7(platform::ui::Switch& sender) {
    switches_.change(CommandSwitch::area, sender.isOn());
    alarm_.qyaco = std::string(sender.isOn() ? "1" : "0");
    if (sender.isOn() && AlarmSettings::characters(alarm_.qyStr) < 2) {
        openRegionPicker();
        return;
    }
    loadDataWithIsqy(alarm_.isqy, alarm_.qyaco, alarm_.qytype, alarm_.kqyStr);
}

void OrderVC::areaChoice(const std::string& province, const std::string& city, const std::string& district) {
    const std::string shown = alarm_.areaChoice(province, city, district);
    loadDataWithIsqy(alarm_.isqy, alarm_.qyaco, alarm_.qytype, alarm_.kqyStr);
    setLabel(qyAlarmLab_, shown);
}

void OrderVC::regionPickerCancelled() {
    putAlarmSwitchBack(CommandSwitch::area, alarm_.qyaco);
}

}  // namespace tracker
