/*
 * Runs the alarm settings screen's reads and saves against the service: overspeed, fence, area and
 * alarm channels, plus the contact and the fence alarm switch. The screen is held only as a weak
 * delegate. Nearly every entry point locks it first and returns when it is gone, and request drops
 * answers that arrive after it. A save goes through saveStored, which waits until the settings
 * know whether a record exists; then save, which waits for the device record to settle; then send,
 * which adds the device fields and posts. Each request is stamped with a RecordTicket that is
 * handed back with its outcome to confirm, putBack or read.
 */
#include "commands/AlarmExchange.h"

#include <cstdlib>

#include "commands/CommandTexts.h"
#include "commands/SignedRequest.h"
#include "platform/core/Log.h"
#include "platform/ui/Banner.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/WriteMethods.h"
#include "shared/DeviceFence.h"
#include "shared/DeviceRecord.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using namespace command_texts;

// Only result "500" is logged; every answer still goes on to its normal handling.
void logServerFault(const GpsEnvelope& answer, const char* method) {
    if (answer.result() == "500") platform::log(std::string(method) + ": 服务器异常");
}

// Its signature matches Failure, so it can be passed as-is, as judgeZD does.
void readFailed(AlarmExchange&, AlarmExchangeDelegate&) { Banner::showError(kNetworkError); }

}  // namespace

void AlarmExchange::setDelegate(std::weak_ptr<AlarmExchangeDelegate> delegate) {
    delegate_ = delegate;
    // Clearing first means repeated calls keep exactly three watches, all tied to the latest
    // delegate.
    watches_.clear();
    // Each watch holds the delegate weakly, so a setting that changes after the screen is gone
    // updates nothing.
    watches_.push_back(settings_.speed.watch([delegate](const std::string& limit) {
        if (auto screen = delegate.lock()) screen->showSpeed(limit);
    }));
    watches_.push_back(settings_.area.watch([delegate](const AlarmArea& area) {
        if (auto screen = delegate.lock()) screen->showArea(area.shown);
    }));
    watches_.push_back(settings_.markStr.watch([delegate](const std::string& text) {
        if (auto screen = delegate.lock()) screen->showChannels(text);
    }));
}

void AlarmExchange::request(const std::string& method, GpsApiClient::Params params, const std::string& subject,
                            Answer onAnswer, Failure onFailure, std::function<void()> ended) {
    // The settings live as long as their screen; an answer reaching them without it is dropped.
    signedRequest<AlarmExchange>(
        weak_from_this(), method, std::move(params), subject,
        [onAnswer](AlarmExchange& exchange, const GpsEnvelope& answer) {
            if (auto screen = exchange.delegate_.lock()) onAnswer(exchange, *screen, answer);
        },
        [onFailure](AlarmExchange& exchange) {
            if (auto screen = exchange.delegate_.lock()) onFailure(exchange, *screen);
        },
        std::move(ended));
}

// These are the four device fields sent with every save; a missing one goes as an empty string.
GpsApiClient::Params AlarmExchange::deviceParams(const Car& car) {
    return {{"t_id", car.get(Car::t_id).value_or("")},
            {"vip_id", car.get(Car::vip_id).value_or("")},
            {"sn", car.get(Car::sn).value_or("")},
            {"tname", car.get(Car::tName).value_or("")}};
}

// When told is given, it names the existence record this read fills. It is marked asked before
// sending, and on a network failure it is read as nullopt under the same ticket.
void AlarmExchange::read(const std::string& method, ReadAnswer onAnswer, Existence told) {
    auto screen = delegate_.lock();
    if (!screen) return;
    const Car& car = screen->alarmDevice();
    const std::string sn = car.get(Car::sn).value_or("");
    // The ticket is taken before sending, so the answer can be matched to the moment it was asked
    // for.
    const RecordTicket asked = recordTicket();
    if (told) (settings_.*told).asked();
    request(
        method, {{"sn", sn}, {"t_id", car.get(Car::t_id).value_or("")}}, sn,
        [onAnswer, asked](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            (exchange.*onAnswer)(host, asked, answer);
        },
        [asked, told](AlarmExchange& exchange, AlarmExchangeDelegate& host) {
            readFailed(exchange, host);
            if (told) (exchange.settings_.*told).read(asked, std::nullopt);
        });
}

void AlarmExchange::save(const std::string& method, GpsApiClient::Params params, Outcome taken, Outcome failed) {
    auto screen = delegate_.lock();
    if (!screen) return;
    // The user's change holds from here, through the wait for a rename of the device on its way.
    screen->alarmRecord()->info().whenSettled(
        [exchange = weak_from_this(), change = change(screen->alarmDevice(), method), method,
         params = std::move(params), taken = std::move(taken), failed = std::move(failed)] {
            // The exchange is held weakly while waiting, so if it is destroyed before the record
            // settles, the save is dropped.
            auto living = exchange.lock();
            if (!living) return;
            // Sending inside within ties the request to the change made when the save was asked
            // for, not when it finally runs.
            ChangeLedger::within(change, [&] { living->send(method, params, taken, failed); });
        });
}

void AlarmExchange::send(const std::string& method, GpsApiClient::Params params, const Outcome& taken,
                         const Outcome& failed) {
    auto screen = delegate_.lock();
    if (!screen) return;
    const Car& device = screen->alarmDevice();
    GpsApiClient::Params sent = deviceParams(device);
    // The device fields come first and the method's own parameters are appended after them.
    sent.insert(sent.end(), params.begin(), params.end());
    const RecordTicket at = recordTicket();
    // Only result "1" counts as taken. Any other answer runs failed with the same ticket, just as
    // a network failure does.
    request(
        method, std::move(sent), device.get(Car::t_id).value_or(""),
        [taken, failed, at](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            (answer.result() == "1" ? taken : failed)(exchange, host, at);
        },
        [failed, at](AlarmExchange& exchange, AlarmExchangeDelegate& host) { failed(exchange, host, at); });
}

std::shared_ptr<Change> AlarmExchange::change(const Car& device, const std::string& method) {
    const std::string id = device.get(Car::t_id).value_or("");
    // The change is keyed by method and t_id, and named from the device name, or from the id when
    // the device has no name.
    auto change = ChangeLedger::currentOr(WriteMethods::subject(method, {{"t_id", id}}),
                                          WriteMethods::named(device.get(Car::tName).value_or(id), method));
    change->ofDevice(device.get(Car::sn).value_or(""));
    return change;
}

void AlarmExchange::saveStored(const StoredFlag& flag, const std::string& method, GpsApiClient::Params params,
                               Outcome taken, Outcome failed) {
    auto screen = delegate_.lock();
    if (!screen) return;
    ExistenceRecord& stored = settings_.*flag.record;
    // If existence is neither known nor being read, the flag's own read is started so that
    // whenKnown below gets an answer.
    if (!stored.held() && !stored.reading()) (this->*flag.ask)();
    // The record lives in this exchange, so a save still waiting goes with it. The user's change
    // is one from now, through the read it may wait for.
    stored.whenKnown([this, flag, method, params = std::move(params), taken, failed,
                      change = change(screen->alarmDevice(), method)](std::optional<bool> held) {
        ChangeLedger::within(change, [&] { saveKnown(flag, method, params, taken, failed, held); });
    });
}

void AlarmExchange::saveKnown(const StoredFlag& flag, const std::string& method, const GpsApiClient::Params& params,
                              Outcome taken, Outcome failed, std::optional<bool> held) {
    auto screen = delegate_.lock();
    if (!screen) return;
    // nullopt means the existence read failed, so the save fails at once and nothing is sent.
    if (!held) {
        failed(*this, *screen, recordTicket());
        return;
    }
    GpsApiClient::Params sent = params;
    // The flag's parameter tells the service whether the record exists already.
    sent.emplace_back(flag.name, AlarmExchange::flag(*held));
    // When no record existed the save creates one: adding() is set before sending, and notAdded()
    // is called if the save fails, so the record shows absent again.
    const bool adds = !*held;
    if (adds) (settings_.*flag.record).adding();
    save(
        method, std::move(sent),
        [taken, record = flag.record](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket at) {
            (exchange.settings_.*record).saved(at);
            taken(exchange, host, at);
        },
        [failed, adds, record = flag.record](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket at) {
            failed(exchange, host, at);
            if (adds) (exchange.settings_.*record).notAdded();
        });
}

// Contact and overspeed share the isia existence record, so this read answers both.
void AlarmExchange::judgePhoneNum() { read("selCS", &AlarmExchange::overspeedRead, &AlarmSettings::isia); }

// No existence record is passed, so a failed fence read only shows the network banner.
void AlarmExchange::judgewl() { read("selWL", &AlarmExchange::geofenceRead); }

void AlarmExchange::judgeqy() { read("selQY", &AlarmExchange::areaRead, &AlarmSettings::isqy); }

void AlarmExchange::judgeZD() {
    auto screen = delegate_.lock();
    if (!screen) return;
    // The old channel text is cleared before asking, so a stale one isn't kept beside the new
    // answer.
    settings_.zdstr.clear();
    const std::string sn = screen->alarmDevice().get(Car::sn).value_or("");
    const RecordTicket asked = recordTicket();
    request(
        "selCheckedZD", {{"sn", sn}}, sn,
        [asked](AlarmExchange& exchange, AlarmExchangeDelegate& host, const GpsEnvelope& answer) {
            exchange.channelRead(host, asked, answer);
        },
        readFailed);
}

void AlarmExchange::overspeedRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer) {
    logServerFault(answer, "selCS");
    settings_.overspeedRead(answer, asked);
    // A read never switches the alarm off.
    if (AlarmSettings::fills(answer) && settings_.csKG == "1") {
        // Only "1" turns the switch on; any other value leaves it as it stands.
        screen.alarmSwitches()[CommandSwitch::overspeed].read(asked, true);
    }
}

void AlarmExchange::geofenceRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer) {
    logServerFault(answer, "selWL");
    settings_.geofenceRead(answer);
    // Only an answer that carries the fence tells its alarm.
    if (AlarmSettings::fills(answer) && !answer.items().empty()) {
        screen.alarmSwitches()[CommandSwitch::geofence].read(asked, settings_.wlKG == "1");
    }
}

void AlarmExchange::areaRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer) {
    logServerFault(answer, "selQY");
    settings_.areaRead(answer, asked);
    // An answer that fills nothing leaves the area switch untouched.
    if (!AlarmSettings::fills(answer)) return;
    screen.alarmSwitches()[CommandSwitch::area].read(asked, settings_.qyaco == "1");
}

void AlarmExchange::channelRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer) {
    logServerFault(answer, "selCheckedZD");
    // The user may be ticking channels in an alarm mode dialog while the read comes back.
    settings_.channelRead(answer, screen.choosingChannels(), asked);
}

void AlarmExchange::chooseChannels(bool iot) {
    // With an IoT card, three channels are used and flagcd follows SMS or WeChat; otherwise four
    // are used and it follows SMS or phone call. For example, SMS and phone call without IoT gives
    // "短信、电话", flagCount 2 and flagcd 1.
    const AlarmChannels::Choice choice =
        iot ? AlarmChannels::judgeText106(settings_.flags) : AlarmChannels::judgeText(settings_.flags);
    settings_.flagCount = choice.flagCount;
    settings_.flagcd = choice.flagcd;
    // Changing markStr fires the watch from setDelegate, which shows the new text on the screen.
    settings_.markStr.change(choice.text);
}

void AlarmExchange::loadDataWithIscs() {
    auto screen = delegate_.lock();
    if (!screen) return;
    AppHelper::showHUD(kWaitText);
    // The switch state and limit are read once and captured, so a success confirms exactly what
    // was sent.
    const bool on = screen->alarmSwitches().isOn(CommandSwitch::overspeed);
    const std::string limit = settings_.speed.value();
    GpsApiClient::Params params{{"aco", flag(on)}, {"spe", limit}};
    // The first field names the parameter, the second the existence record, and the third the read
    // that fills it.
    saveStored(
        {"iscs", &AlarmSettings::isia, &AlarmExchange::judgePhoneNum}, "upOrAddCS", std::move(params),
        [on, limit](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.settings_.speed.confirm(sent, limit);
            host.alarmSwitches()[CommandSwitch::overspeed].confirm(sent, on);
        },
        [](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            // On failure the screen is told, and both the limit and the switch are put back under
            // the same ticket.
            host.saveFailed();
            exchange.settings_.speed.putBack(sent);
            host.alarmSwitches()[CommandSwitch::overspeed].putBack(sent);
        });
}

void AlarmExchange::putOverspeedSwitchBack() {
    if (auto screen = delegate_.lock()) screen->alarmSwitches()[CommandSwitch::overspeed].putBack();
}

void AlarmExchange::loadPhoneandemail(const std::string& tel, const std::string& email) {
    if (delegate_.expired()) return;
    AppHelper::showHUD(kWaitText);
    // Text of fewer than two characters is sent as empty, so "1" goes as "".
    auto typed = [](const std::string& text) { return AlarmSettings::characters(text) < 2 ? std::string() : text; };
    saveContact({typed(tel), typed(email)}, false);
}

void AlarmExchange::loadPhoneandemail2() {
    if (delegate_.expired()) return;
    AlarmContact contact;
    // The fence's own contact is used first, trimmed.
    if (settings_.weilan) contact = {QNBUTL::trim(settings_.weilan->tel), QNBUTL::trim(settings_.weilan->email)};
    // A fence without a contact must not blank the one the settings hold.
    if (contact.tel.empty() && contact.email.empty()) contact = settings_.contact.value();
    // With no contact anywhere nothing is sent and no HUD is shown.
    if (contact.tel.empty() && contact.email.empty()) return;
    AppHelper::showHUD(kWaitText);
    saveContact(contact, true);
}

void AlarmExchange::saveContact(const AlarmContact& contact, bool thenGeofenceEditor) {
    auto screen = delegate_.lock();
    if (!screen) return;
    // The contact is set before saving so the screen shows it at once; a failure puts it back.
    settings_.contact.change(contact);
    GpsApiClient::Params params{{"tel", contact.tel}, {"email", contact.email}};
    saveStored(
        {"isexist", &AlarmSettings::isia, &AlarmExchange::judgePhoneNum}, "remindME", std::move(params),
        [contact, thenGeofenceEditor](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.settings_.contact.confirm(sent, contact);
            // Only loadPhoneandemail2 asks for this, so the editor opens once the contact is
            // stored.
            if (thenGeofenceEditor) host.openGeofenceEditor();
        },
        [](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            host.saveFailed();
            exchange.settings_.contact.putBack(sent);
        });
}

void AlarmExchange::judgeButton() {
    auto screen = delegate_.lock();
    if (!screen) return;
    const std::string id = screen->alarmDevice().get(Car::t_id).value_or("");
    const auto fence = screen->alarmRecord()->fence();
    // The description records the switch as it stands at submit time, ending in " on" or " off".
    const std::string description = WriteMethods::named(screen->alarmDevice().get(Car::tName).value_or(id), "upBtnWL") +
                                    (fence->alarm().value() ? " on" : " off");
    // Sends the switch as it stands when the save goes out, after any save of the fence on its way.
    // Waiting, it must not keep the fence whose sequence keeps it.
    fence->saves().submit("alarm", description, [exchange = weak_from_this(),
                                                 waiting = std::weak_ptr<DeviceFence>(fence), id](SaveSequence::Done done) {
        auto fence = waiting.lock();
        // With the fence gone, done() is still called so the save sequence can move on.
        if (!fence) return done();
        // The value is read again when the save runs, so it can differ from the one in the
        // description.
        const bool on = fence->alarm().value();
        const RecordTicket sent = recordTicket();
        // The fence, not the screen, takes the outcome: the switch is the device's on every screen.
        signedRequest<DeviceFence>(
            fence, "upBtnWL", {{"t_id", id}, {"aco", flag(on)}}, id,
            [exchange, fence, sent, on, done](DeviceFence&, const GpsEnvelope& answer) {
                fenceAlarmSaved(*fence, sent, on, answer, exchange);
                done();
            },
            [exchange, fence, sent, done](DeviceFence&) {
                // Banners appear only while the screen lives; the switch is put back either way.
                if (tellsItsScreen(exchange)) Banner::showError(kNetworkError);
                fence->alarm().putBack(sent);
                done();
            });
    });
}

bool AlarmExchange::tellsItsScreen(const std::weak_ptr<AlarmExchange>& exchange) {
    auto living = exchange.lock();
    // This is true only when both the exchange and its screen still exist.
    return living && !living->delegate_.expired();
}

void AlarmExchange::fenceAlarmSaved(DeviceFence& fence, RecordTicket sent, bool on, const GpsEnvelope& answer,
                                    const std::weak_ptr<AlarmExchange>& exchange) {
    logServerFault(answer, "upBtnWL");
    const bool told = tellsItsScreen(exchange);
    if (answer.result() == "1") {
        if (told) Banner::showInfo("指令下发成功");
        fence.alarm().confirm(sent, on);
        return;
    }
    // "500" or an unknown answer saved nothing either: the switch must not claim otherwise.
    if (told) Banner::showError("指令下发失败");
    fence.alarm().putBack(sent);
}

void AlarmExchange::loadDataWithIsqy() {
    auto screen = delegate_.lock();
    if (!screen) return;
    AppHelper::showHUD(kWaitText);
    const bool on = screen->alarmSwitches().isOn(CommandSwitch::area);
    const AlarmArea area = settings_.area.value();
    GpsApiClient::Params params{{"plateaco", flag(on)}, {"platetypes", area.type}, {"platename", area.name}};
    saveStored(
        {"isqy", &AlarmSettings::isqy, &AlarmExchange::judgeqy}, "upOrAddQY", std::move(params),
        [on, area](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
            exchange.settings_.area.confirm(sent, area);
            host.alarmSwitches()[CommandSwitch::area].confirm(sent, on);
        },
        [](AlarmExchange& exchange, AlarmExchangeDelegate& host, RecordTicket sent) {
            host.saveFailed();
            exchange.settings_.area.putBack(sent);
            host.alarmSwitches()[CommandSwitch::area].putBack(sent);
        });
}

void AlarmExchange::switchAction5(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    // The switch's new state is recorded before anything else, so later code can read or put it
    // back.
    screen->alarmSwitches()[CommandSwitch::overspeed].change(sender.isOn());
    // Switching on opens the limit dialog, and overspeedConfirmed saves afterwards; switching off
    // saves at once.
    if (sender.isOn()) {
        screen->openOverspeedDialog();
        return;
    }
    loadDataWithIscs();
}

void AlarmExchange::switchAction6(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    // Without a stored fence, the switch is reset to off, the user is alerted, and nothing is
    // sent.
    if (!settings_.fenceStored()) {
        sender.setOn(false);
        QNBUTL::alert("请先设置围栏");
        return;
    }
    screen->alarmSwitches()[CommandSwitch::geofence].change(sender.isOn());
    judgeButton();
}

void AlarmExchange::switchAction7(platform::ui::Switch& sender) {
    auto screen = delegate_.lock();
    if (!screen) return;
    screen->alarmSwitches()[CommandSwitch::area].change(sender.isOn());
    // Switching on with fewer than two characters of area text opens the picker, and areaChoice
    // saves afterwards.
    if (sender.isOn() && AlarmSettings::characters(settings_.qyStr) < 2) {
        screen->openRegionPicker();
        return;
    }
    loadDataWithIsqy();
}

void AlarmExchange::areaChoice(const std::string& province, const std::string& city, const std::string& district) {
    if (delegate_.expired()) return;
    settings_.area.change(AlarmSettings::areaChoice(province, city, district));
    loadDataWithIsqy();
}

void AlarmExchange::regionPickerCancelled() {
    if (auto screen = delegate_.lock()) screen->alarmSwitches()[CommandSwitch::area].putBack();
}

void AlarmExchange::openGeofence() {
    auto screen = delegate_.lock();
    if (!screen) return;
    // The fence read is started, but the checks below use the values held now, not its answer.
    judgewl();
    const AlarmContact& contact = settings_.contact.value();
    if (contact.tel.empty() && contact.email.empty()) {
        QNBUTL::alert("请先设置提醒方式中的手机号码或者电子邮箱");
        return;
    }
    // The contact passes if either the mobile number or the email is valid.
    if (!AlarmSettings::validateMobile(contact.tel) && !AlarmSettings::validateEmail(contact.email)) {
        QNBUTL::alert("手机号码或电子邮箱格式不对");
        return;
    }
    // atoll gives 0 for empty or non-numeric text. A nonzero count opens the editor; otherwise the
    // contact is saved first and the editor opens once that succeeds.
    if (std::atoll(settings_.WLResultstr.c_str()) != 0) {
        screen->openGeofenceEditor();
    } else {
        loadPhoneandemail2();
    }
}

void AlarmExchange::overspeedConfirmed(const std::string& limit) {
    // A refused limit puts the switch back and alerts the user without saving.
    if (auto refusal = settings_.overspeedRefusal(limit)) {
        putOverspeedSwitchBack();
        QNBUTL::alert(*refusal);
        return;
    }
    settings_.speed.change(limit);
    loadDataWithIscs();
}

void AlarmExchange::contactConfirmed(const std::string& phone, const std::string& email) {
    // The contact is checked before any HUD or request.
    if (auto refusal = AlarmSettings::contactRefusal(phone, email)) {
        QNBUTL::alert(*refusal);
        return;
    }
    loadPhoneandemail(phone, email);
}

}  // namespace tracker
