/*
 * Sends the tracker screen's device commands and their follow-up stores, and handles every answer.
 * loadDataWithPar picks the request for a method name kept in pending_.urls. request wraps each
 * "comm" method in a ChangeLedger change tagged with the device's sn. On an accepted command, an
 * awake device starts the feedback poll, whose reply, resend or failure comes back through the
 * feedback* methods. A dormant device counts as taken at once and goes straight on to the
 * commUpStat, commUpCarID or commUpTel stores. pending_ holds the command in flight, which resends
 * and follow-up stores read back, and stores sent together share one counted outcome so they
 * report once.
 */
#include "commands/OrderVC.h"

#include "commands/CommandDelivery.h"
#include "commands/CommandRows.h"
#include "commands/CommandTexts.h"
#include "commands/SignedRequest.h"
#include "commands/WxbdVC.h"
#include "platform/core/Settings.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/WriteMethods.h"
#include "service/records/CommandStates.h"
#include "util/AppHelper.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::Label;
using namespace command_texts;

}  // namespace

// ---- The command sender ----------------------------------------------------------------------

std::string OrderVC::judgeIssend() const { return CommandDelivery::judgeIssend(*car_, pending_.urls); }

// The answer handlers branch on this: a dormant device gets no poll, and its command is treated as
// taken as soon as the service accepts it.
bool OrderVC::dormant() const { return CommandDelivery::isDormant(*car_); }

// Methods without the "comm" prefix, such as selWXBD and wxQRCode, go out with no change. A "comm"
// method joins the change already current, such as the one weChatReadEnded enters, or else opens
// one described by choiceMade.
void OrderVC::request(const std::string& method, Params params, const std::string& subject, AnswerHandler onAnswer,
                      FailureHandler onFailure) {
    if (!method.starts_with("comm")) {
        signedRequest<OrderVC>(self(), method, std::move(params), subject, std::move(onAnswer), std::move(onFailure));
        return;
    }
    // A command is one change of the user's until its answer, its poll and its stores are in (or
    // part of the change the check before it, or the poll that resends it, belongs to).
    ChangeLedger::within(commandChange(ChangeLedger::currentOr(WriteMethods::subject(method, params), choiceMade(method, params))), [&] {
        signedRequest<OrderVC>(self(), method, std::move(params), subject, std::move(onAnswer), std::move(onFailure));
    });
}

// Tags the change with the device's sn, or an empty string when the car has none, and returns the
// same pointer so it can be used inline.
std::shared_ptr<Change> OrderVC::commandChange(std::shared_ptr<Change> change) const {
    change->ofDevice(car_->get(Car::sn).value_or(""));
    return change;
}

// The label is the car's tName, falling back to its sn and then to "". Params are read in their
// order: type KQ or DY adds " on", GB or HF adds " off", and a non-empty tel or mode adds its
// value. For example, with no tName, sn "9", and params {type KQ}, the result is "9: <words> on".
std::string OrderVC::choiceMade(const std::string& what, const Params& params) const {
    std::string choice = car_->get(Car::tName).value_or(car_->get(Car::sn).value_or("")) + ": " +
                         std::string(WriteMethods::words(what));
    for (const auto& [key, value] : params) {
        if (key == "type" && (value == "KQ" || value == "DY")) choice += " on";
        if (key == "type" && (value == "GB" || value == "HF")) choice += " off";
        if ((key == "tel" || key == "mode") && !value.empty()) choice += " " + value;
    }
    return choice;
}

void OrderVC::loadDataWithPar(const std::string& par, const std::string& type, const std::string& issend,
                              const std::string& mode, const std::string& /*time: never sent*/, const std::string& name,
                              const std::string& url) {
    // The indicator goes up for every url. It is taken down at once for the store and QR urls and
    // for unknown urls, and otherwise only by the answer handlers.
    AppHelper::showHUD(kWaitText);
    pending_.urls = url;
    // commZD is absent here, so a vibration command keeps zdName_. stateStored later uses it to
    // decide on the WeChat prompt.
    if (StringExtensions::isOneOf(url, {"commGZ", "commXM", "commCQ", "commSOS", "commYL", "commUpTel", "commDD", "commJT"})) {
        zdName_.clear();
    }
    // Each real command takes a fresh ticket. The putBack and confirm calls use it to match the
    // values this command sent. commUpTel reuses the ticket its command set.
    if (StringExtensions::isOneOf(url, {"commZD", "commGZ", "commXM", "commCQ", "commSOS", "commYL", "commDD", "commJT"})) {
        pending_.sent = recordTicket();
    }
    // The WeChat check keeps the indicator: the vibration command follows its answer, and the
    // screen must stay until it has gone out.
    if (StringExtensions::isOneOf(url, {"commUpStat", "wxQRCode", "commUpCarID"})) AppHelper::removeHUD();
    // Opening the QR flow stops any feedback poll still running.
    if (url == "wxQRCode") poll_->stop();

    const std::string sn = car_->get(Car::sn).value_or("");
    const std::string vipId = car_->get(Car::vip_id).value_or("");
    auto& self = *this;
    // Captures by reference and is only called before this method returns. When no failure handler
    // is given, the default sendFailed also puts the command back.
    auto send = [&](Params params, void (OrderVC::*onAnswer)(const GpsEnvelope&),
                    void (OrderVC::*onFailure)() = &OrderVC::sendFailed) {
        self.request(url, std::move(params), sn, onAnswer, onFailure);
    };
    if (url == "commZD") {
        send({{"sn", sn}, {"par", par}, {"type", type}, {"issend", issend}}, &OrderVC::vibrationAnswer);
    } else if (url == "commGZ") {
        // Work mode is sent from pending_.mode and pending_.time, not from the arguments. The time
        // argument is never used.
        send({{"sn", sn}, {"mode", pending_.mode}, {"time", pending_.time}, {"issend", issend}},
             &OrderVC::workModeAnswer);
    } else if (url == "commXM") {
        send({{"sn", sn}, {"par", par}, {"type", type}, {"issend", issend}}, &OrderVC::sleepAnswer);
    } else if (url == "commCQ") {
        send({{"sn", sn}, {"issend", issend}}, &OrderVC::restartAnswer);
    } else if (url == "commSOS") {
        // The mode argument carries the number. The store is captured by value so each handler
        // sees the number and ticket this request sent, even if pending_ changes meanwhile.
        const OwnerNumberStore store{mode, type, pending_.sent};
        request(
            url, {{"sn", sn}, {"tel", mode}, {"type", type}, {"issend", issend}}, sn,
            [store](OrderVC& screen, const GpsEnvelope& answer) { screen.ownerNumberAnswer(store, answer); },
            [store](OrderVC& screen) { screen.ownerNumberRefused(store); });
    } else if (url == "commYL") {
        send({{"sn", sn}, {"type", type}, {"issend", issend}}, &OrderVC::remoteCutAnswer);
    } else if (url == "commUpTel") {
        // Reads the number from pending_.content, which storeOwnerNumber sets just before. It goes
        // out directly rather than through storeInTurn, and storeUnheard reports a failure after
        // the screen is gone.
        const OwnerNumberStore store{pending_.content, type, pending_.sent};
        Params params{{"sn", sn}, {"tel", store.number}, {"type", type}};
        // Part of its command's change, whose answer sends it.
        ChangeLedger::within(commandChange(ChangeLedger::currentOr(WriteMethods::subject(url, params), choiceMade(url, params))), [&] {
            signedStore<OrderVC>(
                this->self(), url, std::move(params), sn,
                [store](OrderVC& screen, bool taken) { screen.ownerNumberStored(store, taken); }, storeUnheard);
        });
    } else if (url == "commDD") {
        send({{"sn", sn}, {"type", type}, {"issend", issend}}, &OrderVC::powerCutAlarmAnswer);
    } else if (url == "commJT") {
        // Unlike the other commands, commJT sends pending_.isSend and ignores the issend argument.
        send({{"sn", sn}, {"type", type}, {"issend", pending_.isSend}}, &OrderVC::listenAnswer);
    } else if (url == "commUpStat") {
        // Counts this store into the shared outcome before it is queued, so storeAnswered knows
        // how many are still out.
        const CommandOutcome outcome = storing();
        storeInTurn("state", std::string(CommandStates::stateOf(name)), url, {{"sn", sn}, {"name", name}, {"par", par}},
                    [name, outcome](OrderVC& screen, bool taken) { screen.stateStored(outcome, name, taken); });
    } else if (url == "commUpCarID") {
        const CommandOutcome outcome = storing();
        storeInTurn("channels", name, url, {{"sn", sn}, {"name", name}, {"par", par}},
                    [outcome](OrderVC& screen, bool taken) { screen.channelsStored(outcome, taken); });
    } else if (url == "selWXBD") {
        // The vibration command's change, from the check it waits for.
        const WeChatCheck check{weChatChecks_.next(), par, type, issend,
                                commandChange(ChangeLedger::open(WriteMethods::subject("commZD", {{"sn", sn}}),
                                                                 choiceMade("commZD", {{"type", type}})))};
        request(
            url, {{"vip_id", vipId}}, vipId,
            [check](OrderVC& screen, const GpsEnvelope& answer) { screen.weChatReadAnswer(check, answer); },
            [check](OrderVC& screen) { screen.weChatReadEnded(check); });
    } else if (url == "wxQRCode") {
        // The service's types field comes from the wechat_domain setting.
        request(url, {{"vip_id", vipId}, {"types", platform::settings().value("wechat_domain")}}, vipId,
                &OrderVC::qrCodeAnswer, &OrderVC::qrCodeFailed);
    } else {
        AppHelper::removeHUD();
    }
}

// Queues the store on the device's per-record save sequence rather than sending it now. The
// closure holds only a weak pointer to the screen and hands done to signedStore so the sequence
// can move on.
void OrderVC::storeInTurn(const std::string& record, const std::string& kind, const std::string& method,
                          Params params, StoreHandler stored) {
    const std::string sn = car_->get(Car::sn).value_or("");
    std::string description = choiceMade(record, params);
    // The stores outlive the screen: a screen opened meanwhile sends its own after them, and after
    // their second tries.
    device_->saves(record)
        .submit(kind, std::move(description),
                [screen = std::weak_ptr<OrderVC>(self()), method, params = std::move(params), sn,
                 stored = std::move(stored)](SaveSequence::Done done) {
                    signedStore<OrderVC>(screen, method, params, sn, stored, storeUnheard, std::move(done));
                });
}

// A store whose screen the user has left tells its failure on the screen they are on.
void OrderVC::storeUnheard(bool taken) {
    // Only a failure is shown. A store that succeeded after its screen is gone stays silent.
    if (!taken) Banner::showError(kStateNotSaved);
}

void OrderVC::getnewStateWithName(const std::string& name, const std::string& par) {
    loadDataWithPar(par, "", "", "", "", name, "commUpStat");
}

// Takes down the indicator and shows the send error, leaving the switches as they are. sendFailed
// adds the putBack.
void OrderVC::commandFailed() {
    AppHelper::removeHUD();
    Banner::showError(kSendFailed);
}

void OrderVC::sendFailed() {
    commandFailed();
    putCommandBack();
}

void OrderVC::qrCodeFailed() { Banner::showError("获取二维码失败！"); }

// A dormant device shows kSaved; an awake one shows kUpdated.
void OrderVC::showSavedOrUpdated() const { Banner::showInfo(dormant() ? kSaved : kUpdated); }

void OrderVC::setLabel(const std::shared_ptr<Label>& label, const std::string& text) const {
    if (label) label->setText(text);
}

// The tag marks this alert for the click handler. The delegate is a weak reference to this screen.
void OrderVC::showWeChatPrompt() {
    auto alert = platform::ui::AlertView::create("温馨提示", std::string("该账号还未绑定微信，是否绑定微信？"),
                                                 weakSelf<platform::ui::AlertViewDelegate>(), "取消", {"确定"});
    alert->setTag(kWeChatPromptTag);
    alert->show();
}

// Forwards one tap to both handlers, the click first and then the dismiss.
void OrderVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    alertViewClickedButtonAtIndex(alertView, buttonIndex);
    alertViewDidDismissWithButtonIndex(alertView, buttonIndex);
}

// The channel store sends pending_.pars under the fixed name ZDKQ.
void OrderVC::storeChannels() {
    pending_.name = "ZDKQ";
    loadDataWithPar(pending_.pars, "", "", "", "", "ZDKQ", "commUpCarID");
}

// Only result "1" counts as accepted; anything else fails and puts the command back.
void OrderVC::vibrationAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        sendFailed();
        return;
    }
    if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commZD", pending_.types));
    } else {
        commandTaken();
        // The command sent, not a switch redrawn since, says what the device was told.
        pending_.name = pending_.types == "KQ" ? "ZDKQ" : "ZDGB";
        AppHelper::removeHUD();
        if (CommandDelivery::storesVibrationState(*car_)) {
            zdName_ = "ZD";
            getnewStateWithName(pending_.name, pending_.pars);
        }
        if (storesChannels()) storeChannels();
        // When reportedByStores() is true, no banner shows here and storeAnswered reports instead.
        if (!reportedByStores()) Banner::showInfo(kSaved);
    }
}

// The row shows the work mode on its way from the dialog's 确定 on, so an accepted command leaves it.
void OrderVC::workModeAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        sendFailed();
        return;
    }
    if (!dormant()) {
        // With flagZD_ not 1 and a car that takes the work mode at once, the command is done
        // without a poll.
        if (flagZD_ != 1 && CommandDelivery::takesWorkModeAtOnce(*car_)) {
            AppHelper::removeHUD();
            commandTaken();
            Banner::showInfo(kUpdated);
        } else {
            startPoll(CommandDelivery::feedbackName(*car_, "commGZ", ""));
        }
    } else {
        AppHelper::removeHUD();
        commandTaken();
        storeWorkModeState();
        if (!reportedByStores()) Banner::showInfo(kSaved);
    }
    // Runs after every accepted work-mode command, whether polled, immediate or dormant.
    getInfoRefresh();
}

// The state of the command sent, not of a choice made in the dialog since.
void OrderVC::storeWorkModeState() {
    if (!storesState()) return;
    pending_.name = "GZ";
    // Mode "1" stores par "1"; any other mode stores "3".
    pending_.pars = pending_.mode == "1" ? "1" : "3";
    getnewStateWithName("GZ", pending_.pars);
}

// Unlike the other commands, sleep always polls on acceptance, even for a dormant device.
void OrderVC::sleepAnswer(const GpsEnvelope& answer) {
    if (answer.result() == "1") {
        startPoll(CommandDelivery::feedbackName(*car_, "commXM", pending_.types));
        return;
    }
    sendFailed();
}

// Returns true only for result "1" on a dormant device, after taking the command. A refusal calls
// refused, and an awake device starts its poll; both return false.
bool OrderVC::keptForDormantDevice(const GpsEnvelope& answer, const char* url, const std::string& type,
                                   void (OrderVC::*refused)()) {
    if (answer.result() != "1") {
        (this->*refused)();
        return false;
    }
    if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, url, type));
        return false;
    }
    AppHelper::removeHUD();
    commandTaken();
    return true;
}

void OrderVC::restartAnswer(const GpsEnvelope& answer) {
    if (keptForDormantDevice(answer, "commCQ", "", &OrderVC::commandFailed)) Banner::showInfo(kSaved);
}

// Refusal is checked first so the number is put back. The commandFailed passed below is never
// reached, since the result is already "1".
void OrderVC::ownerNumberAnswer(const OwnerNumberStore& store, const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        ownerNumberRefused(store);
        return;
    }
    if (keptForDormantDevice(answer, "commSOS", store.type, &OrderVC::commandFailed)) storeOwnerNumber(store);
}

// The store follows the command that sent the number, not a number confirmed since.
void OrderVC::storeOwnerNumber(const OwnerNumberStore& store) {
    // The commUpTel branch reads its number and ticket from pending_, so they must be set first.
    pending_.content = store.number;
    pending_.sent = store.sent;
    loadDataWithPar("", store.type, "", "", "", "", "commUpTel");
}

void OrderVC::ownerNumberRefused(const OwnerNumberStore& store) {
    commandFailed();
    ownerNumber_.putBack(store.sent);
}

void OrderVC::remoteCutAnswer(const GpsEnvelope& answer) {
    if (!keptForDormantDevice(answer, "commYL", pending_.type, &OrderVC::sendFailed)) return;
    // Type DY gives YLDY and HF gives YLHF; any other type keeps pending_.name.
    pending_.name = pending_.type == "DY" ? "YLDY" : pending_.type == "HF" ? "YLHF" : pending_.name;
    loadDataWithPar("", "", "", "", "", pending_.name, "commUpStat");
}

void OrderVC::powerCutAlarmAnswer(const GpsEnvelope& answer) {
    // Result "0" gets its own error text and a putBack. Other refusals go through
    // keptForDormantDevice to sendFailed.
    if (answer.result() == "0") {
        AppHelper::removeHUD();
        Banner::showError("更新失败，网络通讯异常");
        putCommandBack();
    } else if (keptForDormantDevice(answer, "commDD", pending_.type, &OrderVC::sendFailed)) {
        pending_.name = pending_.type == "KQ" ? "DDKQ" : "DDGB";
        loadDataWithPar("", "", "", "", "", pending_.name, "commUpStat");
    }
}

// The mode on its way, not a choice picked since and not confirmed.
std::string OrderVC::listenStateName() const {
    // The listen mode is matched by its display text. Anything other than the two texts maps to
    // JTGB.
    if (listenMode_.value() == "仅车主号码监听") return "JTMSONE";
    if (listenMode_.value() == "任意号码监听") return "JTMSTWO";
    return "JTGB";
}

void OrderVC::listenAnswer(const GpsEnvelope& answer) {
    if (!keptForDormantDevice(answer, "commJT", pending_.type, &OrderVC::sendFailed)) return;
    loadDataWithPar("", "", "", "", "", listenStateName(), "commUpStat");
}

// The owner-number store keeps the indicator from its loadDataWithPar, so it comes down here.
// Failure puts the number back; success confirms it against the command's ticket.
void OrderVC::ownerNumberStored(const OwnerNumberStore& store, bool taken) {
    AppHelper::removeHUD();
    if (!taken) {
        Banner::showError(kStateNotSaved);
        ownerNumber_.putBack(store.sent);
        return;
    }
    showSavedOrUpdated();
    ownerNumber_.confirm(store.sent, store.number);
    getInfoRefresh();
}

void OrderVC::stateStored(const CommandOutcome& outcome, const std::string& name, bool taken) {
    // The device record holds the state as the service now does, for this screen and the next.
    if (taken) car_->set(Car::stat, std::to_string(CommandStates::stored(name, car_->integer(Car::stat))));
    if (CommandStates::isListenState(name)) {
        if (taken) {
            listenMode_.confirm(outcome.sent, CommandRows::listenModeText(car_->integer(Car::stat)));
        } else {
            listenMode_.putBack(outcome.sent);
        }
    }
    // On failure, the vibration row is redrawn only when putBack reports the switch moved.
    if (outcome.switched) {
        ValueRecord<bool>& switched = switches_[outcome.switched->which];
        if (taken) {
            switched.confirm(outcome.sent, outcome.switched->on);
        } else if (switched.putBack(outcome.sent) && outcome.switched->which == CommandSwitch::vibration) {
            showVibrationRow(switches_.isOn(CommandSwitch::vibration));
        }
    }
    if (outcome.urls == "commGZ") {
        if (taken) {
            workMode_.confirm(outcome.sent, outcome.workMode);
        } else {
            workMode_.putBack(outcome.sent);
        }
    }
    storeAnswered(outcome, taken);
    // The WeChat prompt follows only an accepted vibration store (zdName_ "ZD"), with the wx flag
    // on and wxbd_ "0".
    if (taken && zdName_ == "ZD" && alarms_->settings().flags.wx && wxbd_ == "0") showWeChatPrompt();
}

void OrderVC::channelsStored(const CommandOutcome& outcome, bool taken) {
    // Channels live in the alarm settings' markStr record, not in the switch records.
    ValueRecord<std::string>& channels = alarms_->settings().markStr;
    if (taken) {
        channels.confirm(outcome.sent, outcome.channels);
        getInfoRefresh();
    } else {
        channels.putBack(outcome.sent);
    }
    storeAnswered(outcome, taken);
}

// Stores that go out together tell one outcome; one sent after the others have answered tells its own.
OrderVC::CommandOutcome OrderVC::storing() {
    // A fresh Stores object starts only when none are out. For example, commUpStat and commUpCarID
    // sent together make out 2 and give one banner, while a store sent after both have answered
    // starts again at 1.
    if (taken_.stores->out == 0) taken_.stores = std::make_shared<CommandOutcome::Stores>();
    ++taken_.stores->out;
    return taken_;
}

// The stores run without the indicator, so their answers leave it alone.
void OrderVC::storeAnswered(const CommandOutcome& outcome, bool taken) {
    // Every answer lowers out. The first failure shows the single error and marks the group
    // failed. The success banner waits until out reaches 0 with no failure.
    CommandOutcome::Stores& stores = *outcome.stores;
    --stores.out;
    if (!taken) {
        if (!stores.failed) Banner::showError(kStateNotSaved);
        stores.failed = true;
    } else if (stores.out == 0 && !stores.failed) {
        showSavedOrUpdated();
    }
}

// An answer from a superseded check is dropped. On success, wxbd_ takes the last item's wxbd
// value, if any.
void OrderVC::weChatReadAnswer(const WeChatCheck& check, const GpsEnvelope& answer) {
    if (!weChatChecks_.isLatest(check.ticket)) return;
    if (answer.result() == "1") {
        for (const auto& item : answer.items()) {
            if (auto wxbd = item.text("wxbd")) wxbd_ = *wxbd;
        }
    }
    // Success and failure both go on to send the vibration command.
    weChatReadEnded(check);
}

// A newer choice's check sends the command; an older one's answer sends nothing.
void OrderVC::weChatReadEnded(const WeChatCheck& check) {
    if (!weChatChecks_.isLatest(check.ticket)) return;
    pending_.pars = check.par;
    pending_.types = check.type;
    pending_.isSend = check.issend;
    // Running inside the check's change makes request join it through currentOr instead of opening
    // another.
    ChangeLedger::within(check.change, [&] { loadDataWithPar(check.par, check.type, check.issend, "", "", "", "commZD"); });
}

void OrderVC::qrCodeAnswer(const GpsEnvelope& answer) {
    // When several items carry a url, the last one wins. No url, or a refused answer, shows the QR
    // error.
    std::optional<std::string> url;
    if (answer.result() == "1") {
        for (const auto& item : answer.items()) {
            if (auto text = item.text("url")) url = text;
        }
    }
    if (!url) {
        qrCodeFailed();
        return;
    }
    // One binding screen, for the last code the service gave.
    auto binding = std::make_shared<WxbdVC>();
    binding->setUrl(*url);
    // The binding screen is pushed only when a navigation controller is present.
    if (auto nav = navigationController()) nav->pushViewController(binding, true);
}

// ---- The feedback poll -----------------------------------------------------------------------

void OrderVC::startPoll(const std::string& feedbackName) { poll_->start(feedbackName, car_->get(Car::sn).value_or("")); }

// A poll that asks for feedback clears zdName_, so stateStored shows no prompt until
// feedbackReplied sets "ZD" again.
void OrderVC::feedbackAsked() { zdName_.clear(); }

// A command the device did not confirm leaves its switch where it was.
void OrderVC::feedbackFailed() { sendFailed(); }

// Giving up restores the switch without the error banner that feedbackFailed shows.
void OrderVC::feedbackGaveUp() { putCommandBack(); }

// Rebuilds the arguments from pending_ for the command in flight. commSOS passes its number as the
// mode argument, and any other url resends nothing.
void OrderVC::feedbackResend() {
    const std::string& urls = pending_.urls;
    if (urls == "commZD" || urls == "commXM") {
        loadDataWithPar(pending_.pars, pending_.types, pending_.isSend, "", "", "", urls);
    } else if (urls == "commGZ") {
        loadDataWithPar("", "", pending_.isSend, pending_.mode, pending_.time, "", urls);
    } else if (urls == "commSOS") {
        loadDataWithPar("", pending_.type, pending_.isSend, pending_.content, "", "", urls);
    } else if (urls == "commCQ") {
        loadDataWithPar("", "", pending_.isSend, "", "", "", urls);
    } else if (urls == "commYL" || urls == "commDD") {
        loadDataWithPar("", pending_.type, pending_.isSend, "", "", "", urls);
    } else if (urls == "commJT") {
        loadDataWithPar("", pending_.type, pending_.isSend, "", "", "", urls);
    }
}

// The device has confirmed the command, so it is taken before any follow-up store.
void OrderVC::feedbackReplied() {
    commandTaken();
    const std::string urls = pending_.urls;
    if (urls == "commZD") {
        zdName_ = "ZD";
        if (CommandDelivery::storesVibrationState(*car_)) {
            // Here only types "GB" gives ZDGB; any other value gives ZDKQ.
            pending_.name = pending_.types == "GB" ? "ZDGB" : "ZDKQ";
            getnewStateWithName(pending_.name, pending_.pars);
        } else if (alarms_->settings().flags.wx && wxbd_ == "0") {
            showWeChatPrompt();
        }
        if (!reportedByStores()) showSavedOrUpdated();
        if (storesChannels()) storeChannels();
    } else if (urls == "commGZ") {
        storeWorkModeState();
        if (!reportedByStores()) Banner::showInfo(kUpdated);
    } else if (urls == "commXM" || urls == "commCQ") {
        Banner::showInfo(kUpdated);
    } else if (urls == "commSOS") {
        // An empty number disables these switches and buttons; a non-empty one enables them. Null
        // controls are skipped.
        const bool cleared = pending_.content.empty();
        for (platform::ui::Control* control : {static_cast<platform::ui::Control*>(switchZD().get()),
                                               static_cast<platform::ui::Control*>(switchDD().get()),
                                               static_cast<platform::ui::Control*>(switchSD().get()),
                                               static_cast<platform::ui::Control*>(btn1_.get()),
                                               static_cast<platform::ui::Control*>(btn2_.get())}) {
            if (control) control->setEnabled(!cleared);
        }
        // Stores the confirmed number with the ticket of the command that sent it.
        storeOwnerNumber({pending_.content, pending_.type, pending_.sent});
    } else if (urls == "commYL") {
        pending_.name = pending_.type == "HF" ? "YLHF" : "YLDY";
        getnewStateWithName(pending_.name, "");
    } else if (urls == "commDD") {
        pending_.name = pending_.type == "KQ" ? "DDKQ" : "DDGB";
        getnewStateWithName(pending_.name, "");
    } else if (urls == "commJT") {
        pending_.name = listenStateName();
        getnewStateWithName(pending_.name, "");
    }
}

}  // namespace tracker
