/*
 * Turns the command screen's switches and buttons into commands, and settles the records those
 * commands change once each is taken or fails. Each action changes its switch record at once, sets
 * `tags_` to that switch's on or off tag and fills `pending_` before calling `loadDataWithPar`.
 * `commandSwitch` later maps the route in `pending_.urls` together with `tags_` back to a switch
 * and its direction. `commandTaken` snapshots the pending command into `taken_` and confirms the
 * records that the service does not store itself. `putCommandBack` returns the changed records to
 * their earlier state. `showVibrationRow` keeps the vibration row of `setupArr_` in step with the
 * vibration switch.
 */
#include "commands/OrderVC.h"

#include <algorithm>
#include <array>

#include "commands/AlarmDialogs.h"
#include "commands/CommandDelivery.h"
#include "commands/CommandRows.h"
#include "commands/WorkModeOptions.h"
#include "platform/ui/Banner.h"

namespace tracker {

namespace {

using platform::ui::Banner;

}  // namespace

// ---- The command switches and buttons --------------------------------------------------------

void OrderVC::sendSwitchCommand(const std::string& url, int tags, const std::string& type) {
    // Shared path for commands without a dialog. A switch is settled later only when `tags` is one
    // of `commandSwitch`'s tags. For example, restart sends tag 2 on "commCQ", which matches no
    // entry, so no switch is confirmed.
    poll_->countFromOne();
    tags_ = tags;
    pending_.urls = url;
    pending_.type = type;
    pending_.isSend = judgeIssend();
    loadDataWithPar("", type, pending_.isSend, "", "", "", url);
}

void OrderVC::switchAction1(platform::ui::Switch& sender) {
    const bool on = sender.isOn();
    switches_[CommandSwitch::vibration].change(on);
    // The channels as chosen or read, whether the row is built or not.
    const std::string channels = AlarmChannels::judgePar(alarms_->settings().markStr.value());
    // The row follows the new position before the channel check, so an empty channel choice still
    // leaves the row in place.
    showVibrationRow(on);
    // An alarm of a device that alarms by channels goes on with one at least; the row stays to
    // choose them.
    if (on && channels.empty() && CommandRows(*car_).tapsAsChannelAlarmDevice()) {
        switches_[CommandSwitch::vibration].putBack();
        Banner::showError("必须选择一种报警方式！");
        return;
    }
    poll_->countFromOne();
    pending_.urls = "commZD";
    pending_.pars = channels;
    pending_.isSend = judgeIssend();
    // 100 and 101 are the vibration entry's tags in `commandSwitch`.
    tags_ = on ? 100 : 101;
    pending_.types = on ? "KQ" : "GB";
    pending_.name = on ? "ZDKQ" : "ZDGB";
    loadDataWithPar(pending_.pars, pending_.types, pending_.isSend, "", "", "", "commZD");
}

// The row goes in only where it is missing and out only where it is shown, so the titles and
// the table always agree.
void OrderVC::showVibrationRow(bool shown) {
    const auto it = std::find(setupArr_.begin(), setupArr_.end(), "震动报警");
    const bool present = it != setupArr_.end();
    if (present == shown) return;
    if (shown) {
        // The place comes from `judgeindex`, or from `flagstu_` when that is negative. If both are
        // negative, no row is inserted.
        const int place = judgeindex() >= 0 ? judgeindex() : flagstu_;
        if (place < 0) return;
        // A place past the end appends. For example, place 9 with 6 titles inserts at 6.
        const auto at = std::min(static_cast<std::size_t>(place), setupArr_.size());
        setupArr_.insert(setupArr_.begin() + static_cast<std::ptrdiff_t>(at), "震动报警");
    } else {
        setupArr_.erase(it);
    }
    // The table reloads only after a real insert or erase.
    tableView_->reloadData();
}

void OrderVC::switchAction2(platform::ui::Switch& sender) {
    switches_[CommandSwitch::powerCutAlarm].change(sender.isOn());
    // For example, turning the switch on sends tag 200 with the type "KQ"; turning it off sends
    // 201 with "GB".
    sendSwitchCommand("commDD", sender.isOn() ? 200 : 201, sender.isOn() ? "KQ" : "GB");
}

void OrderVC::switchAction3(platform::ui::Switch& sender) {
    switches_[CommandSwitch::remoteCut].change(sender.isOn());
    // Turning the cut off sends at once with tag 4. Turning it on only opens the cut-off dialog,
    // and `cutOffAnswered` sends later under tag 3.
    if (!sender.isOn()) {
        sendSwitchCommand("commYL", 4, "HF");
        return;
    }
    poll_->countFromOne();
    pending_.urls = "commYL";
    tags_ = 3;
    dialogs_->openCutOffDialog(*car_);
}

void OrderVC::switchAction4(platform::ui::Switch& sender) {
    const bool on = sender.isOn();
    switches_[CommandSwitch::sleep].change(on);
    poll_->countFromOne();
    tags_ = on ? 300 : 301;
    pending_.urls = "commXM";
    // This command carries no parameters, so a previous sleep level is cleared.
    pending_.pars.clear();
    pending_.types = on ? "KQ" : "GB";
    pending_.isSend = judgeIssend();
    loadDataWithPar("", pending_.types, pending_.isSend, "", "", "", "commXM");
}

// Maps the route and tag to a switch. For example, "commYL" with tag 4 gives the remote cut switch
// turned off. "commXM" with the sleep level tag 350 gives nothing, so a level command never
// settles the sleep switch.
std::optional<OrderVC::SwitchCommand> OrderVC::commandSwitch() const {
    struct SwitchTags {
        const char* url;
        CommandSwitch which;
        int onTag, offTag;
    };
    static constexpr std::array<SwitchTags, 4> kSwitches = {{{"commZD", CommandSwitch::vibration, 100, 101},
                                                             {"commDD", CommandSwitch::powerCutAlarm, 200, 201},
                                                             {"commYL", CommandSwitch::remoteCut, 3, 4},
                                                             {"commXM", CommandSwitch::sleep, 300, 301}}};
    for (const auto& entry : kSwitches) {
        if (pending_.urls != entry.url) continue;
        if (tags_ == entry.onTag || tags_ == entry.offTag) return SwitchCommand{entry.which, tags_ == entry.onTag};
    }
    return std::nullopt;
}

// Routes whose state the service holds itself. For these, `commandTaken` does not confirm the
// switch or work mode locally. "commGZ" counts only for the model "H1".
bool OrderVC::storesState() const {
    const std::string& urls = taken_.urls;
    if (urls == "commZD") return CommandDelivery::storesVibrationState(*car_);
    if (urls == "commGZ") return car_->get(Car::model) == "H1";
    return urls == "commYL" || urls == "commDD" || urls == "commJT";
}

bool OrderVC::storesChannels() const {
    // True only when the vibration switch is turned on (types "KQ") and the car meets the channel
    // store condition.
    return taken_.urls == "commZD" && pending_.types == "KQ" && CommandDelivery::meetsChannelStoreCondition(*car_);
}

void OrderVC::commandTaken() {
    // `taken_` is filled first because `storesState` and `storesChannels` read its route.
    taken_ = {pending_.urls, commandSwitch(), alarms_->settings().markStr.value(), workMode_.value(), pending_.sent};
    if (!storesState()) {
        if (taken_.switched) switches_[taken_.switched->which].confirm(taken_.sent, taken_.switched->on);
        if (taken_.urls == "commGZ") workMode_.confirm(taken_.sent, taken_.workMode);
    }
    if (taken_.urls == "commZD" && !storesChannels()) {
        // The channels snapshotted at take time are confirmed unless the service stores them.
        alarms_->settings().markStr.confirm(taken_.sent, taken_.channels);
    }
}

// The rows of a command that did not go out show the state the device still has.
void OrderVC::putCommandBack() {
    // The route in `pending_` decides which record goes back. Each record returns to the state it
    // had before the change marked by `pending_.sent`.
    if (pending_.urls == "commZD") alarms_->settings().markStr.putBack(pending_.sent);
    if (pending_.urls == "commJT") listenMode_.putBack(pending_.sent);
    if (pending_.urls == "commSOS") ownerNumber_.putBack(pending_.sent);
    if (pending_.urls == "commGZ") workMode_.putBack(pending_.sent);
    const auto command = commandSwitch();
    // Stops when no switch is attached or the switch had nothing to put back. For example, a
    // failed vibration "on" turns the switch back off, and the row is then removed.
    if (!command || !switches_[command->which].putBack(pending_.sent)) return;
    if (command->which == CommandSwitch::vibration) showVibrationRow(switches_.isOn(CommandSwitch::vibration));
}

void OrderVC::btnClickde(int tag) {
    // Channel tags are tested first, then work option tags, then the two fixed buttons.
    if (AlarmDialogs::channelOfTag(tag)) {
        toggleChannel(tag);
    } else if (WorkModeOptions::workTypeOfTag(tag)) {
        dialogs_->chooseWorkOption(tag, *car_);
    } else if (tag == kRestartButtonTag) {
        sendSwitchCommand("commCQ", 2, "CQ");
    } else if (tag == kSleepButtonTag) {
        const std::string level = dormancyModelLab_ ? dormancyModelLab_->text() : std::string();
        // Each of the three level labels maps to "0", "1" or "2". Any other text, including a
        // missing label, stops with an error.
        const std::string par = level == "正常模式" ? "0" : level == "一般休眠" ? "1" : level == "深度休眠" ? "2" : "";
        if (par.empty()) {
            Banner::showError("请先选择休眠模式");
            return;
        }
        poll_->countFromOne();
        // Tag 350 matches no switch entry, so the sleep switch is left alone when this command
        // settles.
        tags_ = 350;
        pending_.urls = "commXM";
        pending_.types = "SZ";
        pending_.isSend = judgeIssend();
        pending_.pars = par;
        loadDataWithPar(pending_.pars, "SZ", pending_.isSend, "", "", "", "commXM");
    }
}

// A tick holds for this screen's later alarm mode dialogs until a channel read resets it.
void OrderVC::toggleChannel(int tag) {
    // `channelOfTag` gives a member pointer into the alarm flags, so the tick flips in the shared
    // settings themselves and the dialog redraws it.
    bool& chosen = alarms_->settings().flags.*AlarmDialogs::channelOfTag(tag);
    chosen = !chosen;
    dialogs_->showChannel(tag, chosen);
}

}  // namespace tracker
