/*
 * Builds and opens the command screen's dialogs, keeps the fields, option rows and chosen values
 * of the open ones, and turns their buttons into calls on the screen delegate. Each open call
 * builds its content, then showDialog wraps it in a CustomDialog that carries the dialog's tag and
 * has this object as its delegate. dialogButtonTouchUpInside later routes the answer by that tag.
 * Callbacks hold this object and the screen only weakly, so a tap after either is gone does
 * nothing. The object must already be owned by a shared_ptr, since shared_from_this and
 * weak_from_this are used.
 */
#include "commands/CommandDialogs.h"

#include "commands/Chaosucell.h"
#include "commands/CommandDialogRules.h"
#include "commands/SpeedCell.h"
#include "commands/TamperVideoView.h"
#include "commands/ThreeDayAlert.h"
#include "commands/WorkModeOptions.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Label.h"

namespace tracker {

namespace {

using platform::ui::Label;
using platform::ui::Rect;

}  // namespace

// ---- Opening ---------------------------------------------------------------------------------

std::shared_ptr<platform::ui::CustomDialog> CommandDialogs::showDialog(std::shared_ptr<platform::ui::View> content,
                                                                       int tag, std::vector<std::string> titles) {
    auto dialog = platform::ui::CustomDialog::create();
    dialog->setContainerView(std::move(content));
    dialog->setButtonTitles(std::move(titles));
    // The dialog holds this object only weakly, so it reports its buttons only while the owner
    // keeps this object alive.
    dialog->setDelegate(std::weak_ptr<platform::ui::CustomDialogDelegate>(shared_from_this()));
    // The tag is what dialogButtonTouchUpInside switches on to pick the answer's handler.
    dialog->setTag(tag);
    dialog->show();
    return dialog;
}

std::function<void(int tag)> CommandDialogs::optionTapped() {
    std::weak_ptr<CommandDialogs> weak = weak_from_this();
    // Each option row gets its own copy; the object and the screen are locked at tap time, not
    // when the row is built.
    return [weak](int tag) {
        auto dialogs = weak.lock();
        auto screen = dialogs ? dialogs->delegate_.lock() : nullptr;
        if (screen) screen->dialogOptionTapped(tag);
    };
}

void CommandDialogs::openOwnerNumberDialog(const Car& car, const std::string& number) {
    showDialog(customPhoneDialog(car, number), kOwnerNumberDialogTag);
}

void CommandDialogs::openCutOffDialog(const Car& car) { showDialog(customOilDialog(car), kCutOffDialogTag); }

void CommandDialogs::openWorkModeDialog(const Car& car, int& threeWorkTime, std::string& time) {
    // Any model but the long-standby one gets the six option rows; the long-standby one gets the
    // schedule view instead.
    if (car.get(Car::model) != "ZE03Dudiz") {
        showDialog(WorkingModeDialog(car), kWorkModeDialogTag);
        return;
    }
    // A fresh schedule view for each opening, so workModeChoice reads only this opening's chosen
    // button.
    threeDayView_ = std::make_shared<ThreeDayAlert>();
    std::weak_ptr<CommandDialogs> weak = weak_from_this();
    threeDayView_->setUp(car, threeWorkTime, time, [weak](int buttonTag) {
        if (auto dialogs = weak.lock()) dialogs->newWorkClick(buttonTag);
    });
    showDialog(threeDayView_, kWorkModeDialogTag);
}

void CommandDialogs::openAlarmModeDialog(int tag, const ChannelFlags& flags) {
    // Tag 201 builds the SMS layout, 203 the IoT one, and any other tag, 202 included, the default
    // layout; each one replaces channelRows_.
    std::shared_ptr<platform::ui::View> content = tag == kSmsAlarmModeDialogTag ? customOldSOSDialog(flags)
                                                  : tag == kIotAlarmModeDialogTag ? customSOSDialog2(flags)
                                                                                  : customSOSDialog(flags);
    // Kept weakly, so choosingChannels turns false once the dialog is released or hidden.
    alarmModeDialog_ = showDialog(std::move(content), tag);
}

void CommandDialogs::openOverspeedDialog(const std::string& limit) {
    // The speed cell is built once and reused, so showSpeed can still reach its field between
    // openings.
    if (!cellcs_) cellcs_ = std::make_shared<Chaosucell>();
    // The field is refilled on every opening, replacing whatever was typed last time.
    fillSpeed(limit);
    showDialog(cellcs_, kOverspeedDialogTag);
}

void CommandDialogs::openAlarmContactDialog(const std::string& phone, const std::string& email) {
    // Unlike the overspeed cell, the contact cell is rebuilt on each opening.
    cell_ = std::make_shared<SpeedCell>();
    // A value of zero or one character shows as a blank field; for example "0" shows nothing.
    if (auto field = cell_->phoneLabel()) field->setText(phone.size() > 1 ? phone : "");
    if (auto field = cell_->emailLabel()) field->setText(email.size() > 1 ? email : "");
    showDialog(cell_, kAlarmContactDialogTag);
}

// ---- Contents ----------------------------------------------------------------------------------

std::shared_ptr<platform::ui::View> CommandDialogs::customPhoneDialog(const Car& car, const std::string& number) {
    // Model "H1" swaps the owner number wording for the SOS wording in both the title and the
    // label.
    const bool h1 = car.get(Car::model) == "H1";
    auto panel = CommandDialogLayout::panel(280, 85, h1 ? "SOS号码设置:" : "车主号码设置:");
    panel->addSubview(std::make_shared<Label>(Rect{8, 50, 90, 30}, h1 ? "SOS号码:" : "车主号码:"));
    // Tag 10002 marks the phone field; this object is its text delegate, so its edits are mirrored
    // into content_.
    phoneTf_ = CommandDialogLayout::textField(*panel, Rect{83, 50, 190, 30}, "请输入接收报警的手机号码", 10002,
                                              std::weak_ptr<platform::ui::TextFieldDelegate>(shared_from_this()));
    phoneTf_->setText(number);
    phoneTf_->setClearButtonMode(platform::ui::ClearButtonMode::WhileEditing);
    return panel;
}

std::shared_ptr<platform::ui::View> CommandDialogs::customOilDialog(const Car& car) {
    auto panel = CommandDialogLayout::panel(280, 150, "温馨提示");
    auto message = std::make_shared<Label>(Rect{8, 50, 270, 60}, CommandDialogRules::oilMessage(car));
    message->setFont(platform::ui::Font::system(13));
    message->setNumberOfLines(0);
    message->setBackgroundColor(platform::ui::Color::clear());
    panel->addSubview(message);
    panel->addSubview(std::make_shared<Label>(Rect{8, 110, 90, 30}, "密码："));
    // Tag 10001 marks the password field; secure entry keeps its text out of content_, because
    // textField returns before recording it.
    passwordTf_ = CommandDialogLayout::textField(*panel, Rect{53, 110, 220, 30}, "请输入密码", 10001,
                                                 std::weak_ptr<platform::ui::TextFieldDelegate>(shared_from_this()));
    passwordTf_->setSecureTextEntry(true);
    return panel;
}

std::shared_ptr<platform::ui::View> CommandDialogs::WorkingModeDialog(const Car& car) {
    auto panel = CommandDialogLayout::panel(240, 295, "选择工作模式");
    // The starting work type comes from the device, and the loop ticks the row whose type matches
    // it.
    workType_ = WorkModeOptions::initialWorkType(car);
    for (std::size_t k = 0; k < workRows_.size(); ++k) {
        // Row k carries tag kFirstTag + k, which chooseWorkOption maps back to a work type.
        const int tag = WorkModeOptions::kFirstTag + static_cast<int>(k);
        workRows_[k] = CommandDialogLayout::optionRow(*panel, static_cast<int>(k), WorkModeOptions::kTitles[k], tag,
                                                      optionTapped());
        workRows_[k].setChosen(WorkModeOptions::kWorkTypes[k] == workType_);
    }
    return panel;
}

std::shared_ptr<platform::ui::View> CommandDialogs::keepChannelRows(AlarmDialogs::Content content) {
    // These rows replace those of any earlier alarm dialog, so showChannel reaches only the newest
    // dialog's checkboxes.
    channelRows_ = std::move(content.rows);
    return content.view;
}

std::shared_ptr<platform::ui::View> CommandDialogs::customOldSOSDialog(const ChannelFlags& flags) {
    return keepChannelRows(AlarmDialogs::customOldSOSDialog(flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> CommandDialogs::customSOSDialog(const ChannelFlags& flags) {
    return keepChannelRows(AlarmDialogs::customSOSDialog(flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> CommandDialogs::customSOSDialog2(const ChannelFlags& flags) {
    return keepChannelRows(AlarmDialogs::customSOSDialog2(flags, optionTapped()));
}

std::shared_ptr<TamperVideoView> CommandDialogs::fangcaiPlayer() {
    auto content = std::make_shared<TamperVideoView>();
    // movie_ points at the newest player's movie, which lets myMovieFinishedCallback ignore the
    // end of an older one.
    movie_ = content->movie();
    std::weak_ptr<CommandDialogs> weak = weak_from_this();
    std::weak_ptr<platform::ui::View> movie = movie_;
    // The end callback acts only while both this object and the movie are still alive.
    content->play([weak, movie] {
        auto dialogs = weak.lock();
        auto played = movie.lock();
        if (dialogs && played) dialogs->myMovieFinishedCallback(played);
    });
    return content;
}

void CommandDialogs::myMovieFinishedCallback(const std::shared_ptr<platform::ui::View>& movie) {
    // The end of an earlier video leaves a later dialog alone.
    if (movie != movie_) return;
    movie_->removeFromSuperview();
    movie_ = nullptr;
    // playerAlertView_ is the tamper dialog that chooseWorkOption opened, so closing it here ends
    // that dialog.
    if (playerAlertView_) playerAlertView_->close();
}

// ---- Choices -----------------------------------------------------------------------------------

void CommandDialogs::newWorkClick(int buttonTag) {
    // Taps that arrive with no schedule view built are dropped.
    if (!threeDayView_) return;
    threeDayView_->choose(buttonTag);
    // The screen hears the interval at once, before any confirmation; workModeChoice later derives
    // the same time from the view's chosen tag.
    if (auto screen = delegate_.lock()) screen->standbyTimeChosen(ThreeDayAlert::standbyTime(buttonTag));
}

void CommandDialogs::chooseWorkOption(int tag, const Car& car) {
    // A refused timed option leaves workType_ and the ticks unchanged, and shows the tamper video
    // with only a cancel button.
    if (WorkModeOptions::refusedWhileTampered(tag) && WorkModeOptions::tamperSwitchOpen(car)) {
        playerAlertView_ = showDialog(fangcaiPlayer(), kTamperVideoDialogTag, {"取消"});
        return;
    }
    workType_ = *WorkModeOptions::workTypeOfTag(tag);
    // Only the row whose button carries tag is ticked; every other row is cleared.
    for (const auto& row : workRows_) row.setChosen(row.button && row.button->tag() == tag);
}

void CommandDialogs::showChannel(int tag, bool chosen) {
    for (const auto& row : channelRows_) {
        // Rows of other tags keep their state, so several channels can be ticked at once.
        if (row.button->tag() == tag) row.setChosen(chosen);
    }
}

std::optional<CommandDialogs::WorkModeChoice> CommandDialogs::workModeChoice(const Car& car,
                                                                             const std::string& time) const {
    // The schedule view counts only for the long-standby model, so a view left over from such a
    // device is ignored for other devices.
    if (threeDayView_ && car.get(Car::model) == "ZE03Dudiz") {
        const auto chosen = threeDayView_->chosenTag();
        if (!chosen) return std::nullopt;
        // The unit of the time is that of the chosen button's set, whichever segment shows.
        return WorkModeChoice{ThreeDayAlert::isMinuteTag(*chosen) ? "1" : "2", ThreeDayAlert::standbyTime(*chosen)};
    }
    // Real time sends mode "1" with an empty time.
    if (workType_ == WorkModeOptions::kRealTime) return WorkModeChoice{"1", ""};
    // With no preset type, the last chosen time goes out as mode "3"; an empty time means there is
    // nothing to send.
    if (workType_ == WorkModeOptions::kNone) {
        if (time.empty()) return std::nullopt;
        return WorkModeChoice{"3", time};
    }
    // Any other type is itself the interval and goes out as decimal text; for example a type of 12
    // sends mode "3" with time "12".
    return WorkModeChoice{"3", std::to_string(workType_)};
}

bool CommandDialogs::choosingChannels() const {
    auto dialog = alarmModeDialog_.lock();
    // A released dialog fails the lock and counts as closed.
    return dialog && dialog->isVisible();
}

void CommandDialogs::showSpeed(const std::string& limit) {
    if (!cellcs_) return;
    // A read coming back while the dialog is open must not undo what the user typed.
    if (auto field = cellcs_->speedtf(); field && field->text() == shownSpeed_) fillSpeed(limit);
}

void CommandDialogs::fillSpeed(const std::string& limit) {
    // Recorded before display, so showSpeed can compare the field against what the user was last
    // shown.
    shownSpeed_ = limit;
    if (auto field = cellcs_->speedtf()) field->setText(limit);
}

// ---- Answers -----------------------------------------------------------------------------------

void CommandDialogs::dialogButtonTouchUpInside(platform::ui::CustomDialog& dialog, int buttonIndex) {
    auto screen = delegate_.lock();
    // With the screen gone, no call goes out at all, not even dialogAnswered.
    if (!screen) return;
    screen->dialogAnswered();
    // Index 1 is the confirm button of the default cancel and confirm titles; the tamper dialog's
    // lone button is index 0, and its tag falls to the default case.
    const bool confirmed = buttonIndex == 1;
    switch (const int tag = dialog.tag()) {
        case kOwnerNumberDialogTag:
            // A cancel passes an empty number.
            screen->ownerNumberAnswered(confirmed, confirmed && phoneTf_ ? phoneTf_->text() : std::string());
            return;
        case kCutOffDialogTag: return cutOffAnswered(*screen, confirmed);
        case kWorkModeDialogTag: return screen->workModeAnswered(confirmed);
        case kAlarmModeDialogTag:
        case kIotAlarmModeDialogTag:
        case kOverspeedDialogTag:
        case kAlarmContactDialogTag: return alarmDialogButton(*screen, tag, confirmed);
        default: return;
    }
}

void CommandDialogs::cutOffAnswered(CommandDialogsDelegate& screen, bool confirmed) {
    // The field is read and then emptied on either button, so a password never carries over to the
    // next opening.
    const std::string typed = passwordTf_ ? passwordTf_->text() : std::string();
    if (passwordTf_) passwordTf_->setText("");
    std::optional<std::string> refusal;
    // Only a confirm is checked; a cancel reports false with no banner.
    if (confirmed) refusal = CommandDialogRules::passwordRefusal(typed);
    if (refusal) platform::ui::Banner::showError(*refusal);
    // For example, a confirm with a wrong password shows the "密码错误" banner and reports false.
    screen.cutOffAnswered(confirmed && !refusal);
}

void CommandDialogs::alarmDialogButton(CommandDialogsDelegate& screen, int tag, bool confirmed) {
    if (tag == kAlarmModeDialogTag || tag == kIotAlarmModeDialogTag) {
        screen.alarmModeAnswered(tag, confirmed);
    } else if (tag == kOverspeedDialogTag) {
        // The limit is passed on a cancel too, read from the reused speed cell's field.
        const std::string limit = cellcs_ && cellcs_->speedtf() ? cellcs_->speedtf()->text() : std::string();
        screen.overspeedAnswered(confirmed, limit);
    } else if (tag == kAlarmContactDialogTag && confirmed && cell_) {
        const std::string phone = cell_->phoneLabel() ? cell_->phoneLabel()->text() : std::string();
        const std::string email = cell_->emailLabel() ? cell_->emailLabel()->text() : std::string();
        screen.contactConfirmed(phone, email);
    }
}

bool CommandDialogs::textField(platform::ui::TextField& field, platform::ui::TextRange range,
                               const std::string& replacement) {
    // A password stays in its field only.
    if (field.isSecureTextEntry()) return true;
    std::string text = field.text();
    // Rebuilds the text as it will stand after the edit; a range starting past the end leaves it
    // unchanged. For example "138" with location 3, length 0 and "0" gives "1380".
    if (range.location <= text.size()) text.replace(range.location, range.length, replacement);
    content_ = std::move(text);
    return true;
}

}  // namespace tracker
