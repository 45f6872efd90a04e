#include "commands/AlarmExchange.h"

#include <cstdlib>

#include "commands/CommandTexts.h"
#include "commands/SignedRequest.h"
#include "platform/core/Log.h"
#include "platform/ui/Banner.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using namespace command_texts;

void logServerFault(const GpsEnvelope& answer, const char* method) {
    if (answer.result() == "500") platform::log(std::string(method) + ": 服务器异常");
}

void readFailed(AlarmExchange&, AlarmExchangeDelegate&) { Banner::showError(kNetworkError); }

}  // namespace

void AlarmExchange::request(const std::string& method, GpsApiClient::Params params, const std::string& subject,
                            Answer onAnswer, Failure onFailure) {
    // The settings live as long as their screen; an answer reaching them without it is dropped.
    signedRequest<AlarmExchange>(
        weak_from_this(), method, std::move(params), subject,
        [onAnswer](AlarmExchange& exchange, const GpsEnvelope& answer) {
            if (auto screen = exchange.delegate_.lock()) onAnswer(exchange, *screen, answer);
        },
        [onFailure](AlarmExchange& exchange) {
            if (auto screen = exchange.delegate_.lock()) onFailure(exchange, *screen);
        });
}

GpsApiClient::Params AlarmExchange::deviceParams(const Car& car) const {
    return {{"t_id", car.get(Car::t_id).value_or("")},
            {"vip_id", car.get(Car::vip_id).value_or("")},
            {"sn", car.get(Car::sn).value_or("")},
            {"tname", car.get(Car::tName).value_or("")}};
}

void AlarmExchange::read(const std::string& method,
                         void (AlarmExchange::*onAnswer)(AlarmExchangeDelegate&, const GpsEnvelope&)) {
    auto screen = delegate_.lock();
    if (!screen) return;
    const Car& car = screen->alarmDevice();
    const std::string sn = car.get(Car::sn).value_or("");
    request(
        method, {{"sn", sn}, {"t_id", car.get(Car::t_id).value_or("")}}, sn,
        [onAnswer](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            (exchange.*onAnswer)(host, answer);
        },
        readFailed);
}

void AlarmExchange::judgePhoneNum() { read("selCS", &AlarmExchange::overspeedRead); }

void AlarmExchange::judgewl() { read("selWL", &AlarmExchange::geofenceRead); }

void AlarmExchange::judgeqy() { read("selQY", &AlarmExchange::areaRead); }

void AlarmExchange::judgeZD() {
    auto screen = delegate_.lock();
    if (!screen) return;
    settings_.zdstr.clear();
    const std::string sn = screen->alarmDevice().get(Car::sn).value_or("");
    const unsigned read = ++channelReadsSent_;
    request(
        "selCheckedZD", {{"sn", sn}}, sn,
        [read](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            exchange.channelRead(host, read, answer);
        },
        readFailed);
}

void AlarmExchange::overspeedRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer) {
    logServerFault(answer, "selCS");
    settings_.overspeedRead(answer);
    if (!AlarmSettings::fills(answer)) return;
    screen.showSpeed(settings_.speedString);
    // A read never switches the alarm off.
    if (settings_.csKG == "1") screen.alarmSwitches().read(CommandSwitch::overspeed, true);
}

void AlarmExchange::geofenceRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer) {
    logServerFault(answer, "selWL");
    settings_.geofenceRead(answer);
    if (AlarmSettings::fills(answer) && settings_.wlKG == "1") {
        screen.alarmSwitches().read(CommandSwitch::geofence, true);
    }
}

void AlarmExchange::areaRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer) {
    logServerFault(answer, "selQY");
    settings_.areaRead(answer);
    if (!AlarmSettings::fills(answer)) return;
    screen.alarmSwitches().read(CommandSwitch::area, settings_.qyaco == "1");
    screen.showArea(settings_.qyStr);
}

void AlarmExchange::channelRead(AlarmExchangeDelegate& screen, unsigned read, const GpsEnvelope& answer) {
    logServerFault(answer, "selCheckedZD");
    // The row tap that opened the dialog also asked; a slow answer must not undo the choice.
    if (read <= channelReadsBeforeChoice_) return;
    // The user may be ticking channels in an alarm mode dialog while the read comes back.
    settings_.channelRead(answer, screen.choosingChannels());
    screen.showChannels(settings_.markStr);
}

void AlarmExchange::chooseChannels(bool iot) {
    channelReadsBeforeChoice_ = channelReadsSent_;
    const AlarmChannels::Choice choice =
        iot ? AlarmChannels::judgeText106(settings_.flags) : AlarmChannels::judgeText(settings_.flags);
    settings_.flagCount = choice.flagCount;
    settings_.flagcd = choice.flagcd;
    settings_.markStr = choice.text;
    if (auto screen = delegate_.lock()) screen->showChannels(choice.text);
}

void AlarmExchange::setSpeed(AlarmExchangeDelegate& screen, const std::string& limit) {
    settings_.speedString = limit;
    screen.showSpeed(limit);
}

void AlarmExchange::loadDataWithIscs(const std::string& iscs, const std::string& aco, const std::string& spe) {
    auto screen = delegate_.lock();
    if (!screen) return;
    AppHelper::showHUD(kWaitText);
    const Car& car = screen->alarmDevice();
    GpsApiClient::Params params = deviceParams(car);
    params.insert(params.end(), {{"iscs", iscs}, {"aco", aco}, {"spe", spe}});
    auto failed = [](AlarmExchange& exchange, AlarmExchangeDelegate& host) {
        host.saveFailed();
        exchange.putOverspeedSwitchBack();
    };
    request(
        "upOrAddCS", std::move(params), car.get(Car::t_id).value_or(""),
        [aco, spe, failed](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                failed(exchange, host);
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.setSpeed(host, spe);
            exchange.settings_.isia = std::string("1");
            host.alarmSwitches().confirm(CommandSwitch::overspeed, aco == "1");
        },
        failed);
}

void AlarmExchange::putOverspeedSwitchBack() {
    if (auto screen = delegate_.lock()) putAlarmSwitchBack(*screen, CommandSwitch::overspeed, settings_.aco);
}

void AlarmExchange::putAlarmSwitchBack(AlarmExchangeDelegate& screen, CommandSwitch which, std::string& flag) {
    SwitchRecord& switches = screen.alarmSwitches();
    if (switches.putBack(which)) flag = std::string(switches.isOn(which) ? "1" : "0");
}

void AlarmExchange::loadPhoneandemail(const std::string& tel, const std::string& email) {
    if (delegate_.expired()) return;
    AppHelper::showHUD(kWaitText);
    auto typed = [](const std::string& text) { return AlarmSettings::characters(text) < 2 ? std::string() : text; };
    saveContact(typed(tel), typed(email), false);
}

void AlarmExchange::loadPhoneandemail2() {
    if (delegate_.expired()) return;
    std::string tel, email;
    if (settings_.weilan) {
        tel = QNBUTL::trim(settings_.weilan->tel);
        email = QNBUTL::trim(settings_.weilan->email);
    }
    // A fence without a contact must not blank the one the settings hold.
    if (tel.empty() && email.empty()) {
        tel = settings_.CSphoneNum;
        email = settings_.CSemail;
    }
    if (tel.empty() && email.empty()) return;
    AppHelper::showHUD(kWaitText);
    saveContact(tel, email, true);
}

void AlarmExchange::saveContact(const std::string& tel, const std::string& email, bool thenGeofenceEditor) {
    auto screen = delegate_.lock();
    if (!screen) return;
    const Car& car = screen->alarmDevice();
    GpsApiClient::Params params = deviceParams(car);
    params.insert(params.begin() + 1, {{"tel", tel}, {"email", email}});
    params.emplace_back("isexist", settings_.isia);
    request(
        "remindME", std::move(params), car.get(Car::t_id).value_or(""),
        [tel, email, thenGeofenceEditor](AlarmExchange& exchange, AlarmExchangeDelegate& host,
                                         const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                host.saveFailed();
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.settings_.CSphoneNum = tel;
            exchange.settings_.CSemail = email;
            exchange.settings_.isia = std::string("1");
            if (thenGeofenceEditor) host.openGeofenceEditor();
        },
        [](AlarmExchange&, AlarmExchangeDelegate& host) { host.saveFailed(); });
}

void AlarmExchange::judgeButton() {
    auto screen = delegate_.lock();
    if (!screen) return;
    const std::string id = screen->alarmDevice().get(Car::t_id).value_or("");
    request(
        "upBtnWL", {{"t_id", id}, {"aco", settings_.wlKG}}, id,
        [](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            exchange.fenceAlarmSaved(host, answer);
        },
        [](AlarmExchange& exchange, AlarmExchangeDelegate& host) {
            Banner::showError(kNetworkError);
            exchange.putAlarmSwitchBack(host, CommandSwitch::geofence, exchange.settings_.wlKG);
        });
}

void AlarmExchange::fenceAlarmSaved(AlarmExchangeDelegate& screen, const GpsEnvelope& answer) {
    logServerFault(answer, "upBtnWL");
    if (answer.result() == "1") {
        Banner::showInfo("指令下发成功");
        screen.alarmSwitches().confirm(CommandSwitch::geofence, settings_.wlKG == "1");
        return;
    }
    // "500" or an unknown answer saved nothing either: the switch must not claim otherwise.
    Banner::showError("指令下发失败");
    putAlarmSwitchBack(screen, CommandSwitch::geofence, settings_.wlKG);
}

void AlarmExchange::loadDataWithIsqy(const std::string& isqy, const std::string& aco, const std::string& type,
                                     const std::string& name) {
    auto screen = delegate_.lock();
    if (!screen) return;
    AppHelper::showHUD(kWaitText);
    const Car& car = screen->alarmDevice();
    GpsApiClient::Params params = deviceParams(car);
    params.insert(params.end(), {{"isqy", isqy}, {"plateaco", aco}, {"platetypes", type}, {"platename", name}});
    auto failed = [](AlarmExchange& exchange, AlarmExchangeDelegate& host) {
        host.saveFailed();
        exchange.putAlarmSwitchBack(host, CommandSwitch::area, exchange.settings_.qyaco);
    };
    request(
        "upOrAddQY", std::move(params), car.get(Car::t_id).value_or(""),
        [aco, failed](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            if (answer.result() != "1") {
                failed(exchange, host);
                return;
            }
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.settings_.isqy = std::string("1");
            host.alarmSwitches().confirm(CommandSwitch::area, aco == "1");
        },
        failed);
}

void AlarmExchange::switchAction5(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    screen->alarmSwitches().change(CommandSwitch::overspeed, sender.isOn());
    if (sender.isOn()) {
        settings_.aco = std::string("1");
        screen->openOverspeedDialog();
        return;
    }
    settings_.aco = std::string("0");
    loadDataWithIscs("1", "0", settings_.speedString);
}

void AlarmExchange::switchAction6(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    if (!settings_.fenceStored()) {
        sender.setOn(false);
        QNBUTL::alert("请先设置围栏");
        return;
    }
    screen->alarmSwitches().change(CommandSwitch::geofence, sender.isOn());
    settings_.wlKG = std::string(sender.isOn() ? "1" : "0");
    judgeButton();
}

void AlarmExchange::switchAction7(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    screen->alarmSwitches().change(CommandSwitch::area, sender.isOn());
    settings_.qyaco = std::string(sender.isOn() ? "1" : "0");
    if (sender.isOn() && AlarmSettings::characters(settings_.qyStr) < 2) {
        screen->openRegionPicker();
        return;
    }
    loadDataWithIsqy(settings_.isqy, settings_.qyaco, settings_.qytype, settings_.kqyStr);
}

void AlarmExchange::areaChoice(const std::string& province, const std::string& city, const std::string& district) {
    auto screen = delegate_.lock();
    if (!screen) return;
    const std::string shown = settings_.areaChoice(province, city, district);
    loadDataWithIsqy(settings_.isqy, settings_.qyaco, settings_.qytype, settings_.kqyStr);
    screen->showArea(shown);
}

void AlarmExchange::regionPickerCancelled() {
    if (auto screen = delegate_.lock()) putAlarmSwitchBack(*screen, CommandSwitch::area, settings_.qyaco);
}

void AlarmExchange::openGeofence() {
    auto screen = delegate_.lock();
    if (!screen) return;
    judgewl();
    if (settings_.CSphoneNum.empty() && settings_.CSemail.empty()) {
        QNBUTL::alert("请先设置提醒方式中的手机号码或者电子邮箱");
        return;
    }
    if (!AlarmSettings::validateMobile(settings_.CSphoneNum) && !AlarmSettings::validateEmail(settings_.CSemail)) {
        QNBUTL::alert("手机号码或电子邮箱格式不对");
        return;
    }
    if (std::atoll(settings_.WLResultstr.c_str()) != 0) {
        screen->openGeofenceEditor();
    } else {
        loadPhoneandemail2();
    }
}

void AlarmExchange::overspeedConfirmed(const std::string& limit) {
    if (auto refusal = settings_.overspeedRefusal(limit)) {
        putOverspeedSwitchBack();
        QNBUTL::alert(*refusal);
        return;
    }
    loadDataWithIscs(settings_.isia, settings_.aco, limit);
}

void AlarmExchange::contactConfirmed(const std::string& phone, const std::string& email) {
    if (auto refusal = AlarmSettings::contactRefusal(phone, email)) {
        QNBUTL::alert(*refusal);
        return;
    }
    loadPhoneandemail(phone, email);
}

}  // namespace tracker
