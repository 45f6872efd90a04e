#include "commands/OrderVC.h"

#include <algorithm>

#include "commands/AlarmChannels.h"
#include "commands/Chaosucell.h"
#include "commands/CommandDelivery.h"
#include "commands/CommandDialogRules.h"
#include "commands/SpeedCell.h"
#include "commands/ThreeDayAlert.h"
#include "commands/WorkModeOptions.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Label.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::Label;
using platform::ui::Rect;

}  // namespace

// ---- Alarm dialogs -------------------------------------------------------------------------

std::shared_ptr<platform::ui::View> OrderVC::keepChannelRows(AlarmDialogs::Content content) {
    tags_ = 100;
    channelRows_ = std::move(content.rows);
    return content.view;
}

std::function<void(int tag)> OrderVC::optionTapped() {
    std::weak_ptr<OrderVC> weak = self();
    return [weak](int tag) {
        if (auto screen = weak.lock()) screen->btnClickde(tag);
    };
}

std::shared_ptr<platform::ui::View> OrderVC::customOldSOSDialog() {
    return keepChannelRows(AlarmDialogs::customOldSOSDialog(alarms_->settings().flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> OrderVC::customSOSDialog() {
    return keepChannelRows(AlarmDialogs::customSOSDialog(alarms_->settings().flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> OrderVC::customSOSDialog2() {
    return keepChannelRows(AlarmDialogs::customSOSDialog2(alarms_->settings().flags, optionTapped()));
}

void OrderVC::alarmDialogButton(platform::ui::CustomDialog&, int tag, int buttonIndex) {
    const bool confirmed = buttonIndex == 1;
    if (tag == kAlarmModeDialogTag || tag == kIotAlarmModeDialogTag) {
        tags_ = kNoSwitchTag;
        if (confirmed) alarmModeConfirmed(tag);
    } else if (tag == kOverspeedDialogTag) {
        if (confirmed) {
            overspeedConfirmed();
        } else {
            alarms_->putOverspeedSwitchBack();
        }
    } else if (tag == kAlarmContactDialogTag && confirmed) {
        contactConfirmed();
    }
}

void OrderVC::alarmModeConfirmed(int tag) {
    alarms_->chooseChannels(tag == kIotAlarmModeDialogTag);
    if (!switches_.isOn(CommandSwitch::vibration)) return;
    const AlarmSettings& alarm = alarms_->settings();
    pending_.pars = AlarmChannels::judgePar(alarm.markStr);
    pending_.urls = "selWXBD";
    pending_.isSend = judgeIssend();
    pending_.types = "KQ";
    if (alarm.flagCount == 0) {
        Banner::showError("必须选择一种报警方式！");
        return;
    }
    if (tag == kAlarmModeDialogTag) {
        const bool chargedChannel = alarm.flagcd == 1;
        flagZD_ = chargedChannel && CommandDelivery::takesWorkModeAtOnce(*car_) ? 1 : 0;
    }
    loadDataWithPar(pending_.pars, "KQ", pending_.isSend, "", "", "", "selWXBD");
}

void OrderVC::overspeedConfirmed() {
    const std::string limit = cellcs_ && cellcs_->speedtf() ? cellcs_->speedtf()->text() : std::string();
    alarms_->overspeedConfirmed(limit);
}

void OrderVC::contactConfirmed() {
    if (!cell_) return;
    const std::string phone = cell_->phoneLabel() ? cell_->phoneLabel()->text() : std::string();
    const std::string email = cell_->emailLabel() ? cell_->emailLabel()->text() : std::string();
    phone_ = QNBUTL::trim(phone_);
    const bool ownerRow = std::find_if(setupArr_.begin(), setupArr_.end(), [](const std::string& title) {
                              return title == "车主号码" || title == "SOS号码";
                          }) != setupArr_.end();
    // An alarm phone becomes the owner number of a device that has none yet.
    if (ownerRow && AlarmSettings::characters(phone_) < 2 && AlarmSettings::characters(phone) >= 2 &&
        AlarmSettings::validateMobile(phone)) {
        const std::string sn = car_->get(Car::sn).value_or("");
        const std::string type = CommandDialogRules::ownerNumberType(*car_);
        request(
            "commSOS",
            {{"sn", sn}, {"tel", phone}, {"type", type}, {"issend", CommandDelivery::judgeIssend(*car_, "commSOS")}},
            sn,
            [phone](OrderVC& screen, const GpsEnvelope& answer) {
                if (answer.result() == "1") screen.setLabel(screen.phoneNumberLab_, phone);
            },
            [](OrderVC&) {});
    }
    alarms_->contactConfirmed(phone, email);
}

// ---- The command dialogs -----------------------------------------------------------------------

std::shared_ptr<platform::ui::View> OrderVC::customPhoneDialog() {
    const bool h1 = car_->get(Car::model) == "H1";
    auto panel = CommandDialogLayout::panel(280, 85, h1 ? "SOS号码设置:" : "车主号码设置:");
    panel->addSubview(std::make_shared<Label>(Rect{8, 50, 90, 30}, h1 ? "SOS号码:" : "车主号码:"));
    phoneTf_ = CommandDialogLayout::textField(*panel, Rect{83, 50, 190, 30}, "请输入接收报警的手机号码", 10002,
                                              weakSelf<platform::ui::TextFieldDelegate>());
    phoneTf_->setText(phoneNumberLab_ ? phoneNumberLab_->text() : std::string());
    phoneTf_->setClearButtonMode(platform::ui::ClearButtonMode::WhileEditing);
    return panel;
}

std::shared_ptr<platform::ui::View> OrderVC::customOilDialog() {
    auto panel = CommandDialogLayout::panel(280, 150, "温馨提示");
    auto message = std::make_shared<Label>(Rect{8, 50, 270, 60}, CommandDialogRules::oilMessage(*car_));
    message->setFont(platform::ui::Font::system(13));
    message->setNumberOfLines(0);
    message->setBackgroundColor(platform::ui::Color::clear());
    panel->addSubview(message);
    panel->addSubview(std::make_shared<Label>(Rect{8, 110, 90, 30}, "密码："));
    passwordTf_ = CommandDialogLayout::textField(*panel, Rect{53, 110, 220, 30}, "请输入密码", 10001,
                                                 weakSelf<platform::ui::TextFieldDelegate>());
    passwordTf_->setSecureTextEntry(true);
    return panel;
}

std::shared_ptr<platform::ui::View> OrderVC::WorkingModeDialog() {
    auto panel = CommandDialogLayout::panel(240, 295, "选择工作模式");
    workType_ = WorkModeOptions::initialWorkType(*car_);
    for (std::size_t k = 0; k < workRows_.size(); ++k) {
        const int tag = WorkModeOptions::kFirstTag + static_cast<int>(k);
        workRows_[k] = CommandDialogLayout::optionRow(*panel, static_cast<int>(k), WorkModeOptions::kTitles[k], tag,
                                                      optionTapped());
        workRows_[k].setChosen(WorkModeOptions::kWorkTypes[k] == workType_);
    }
    return panel;
}

void OrderVC::openWorkModeDialog() {
    if (car_->get(Car::model) != "ZE03Dudiz") {
        showDialog(WorkingModeDialog(), kWorkModeDialogTag);
        return;
    }
    threeDayView_ = std::make_shared<ThreeDayAlert>();
    std::weak_ptr<OrderVC> weak = self();
    threeDayView_->setUp(*car_, threeWorkTime_, pending_.time, [weak](int buttonTag) {
        if (auto screen = weak.lock()) screen->newWorkClick(buttonTag);
    });
    showDialog(threeDayView_, kWorkModeDialogTag);
}

void OrderVC::newWorkClick(int buttonTag) {
    if (!threeDayView_) return;
    threeDayView_->choose(buttonTag);
    pending_.time = ThreeDayAlert::standbyTime(buttonTag);
}

void OrderVC::dialogButtonTouchUpInside(platform::ui::CustomDialog& dialog, int buttonIndex) {
    poll_->countFromOne();
    const bool confirmed = buttonIndex == 1;
    switch (const int tag = dialog.tag()) {
        case kOwnerNumberDialogTag:
            tags_ = kNoSwitchTag;
            if (confirmed) ownerNumberConfirmed();
            return;
        case kCutOffDialogTag: return cutOffAnswered(buttonIndex);
        case kWorkModeDialogTag:
            tags_ = kNoSwitchTag;
            pending_.urls = "commGZ";
            pending_.isSend = judgeIssend();
            if (confirmed) workModeConfirmed();
            return;
        case kSmsAlarmModeDialogTag:
        case kAlarmModeDialogTag:
        case kIotAlarmModeDialogTag:
        case kOverspeedDialogTag:
        case kAlarmContactDialogTag: return alarmDialogButton(dialog, tag, buttonIndex);
        default: return;
    }
}

void OrderVC::ownerNumberConfirmed() {
    pending_.urls = "commSOS";
    const std::string number = phoneTf_ ? phoneTf_->text() : std::string();
    if (!number.empty() && !AlarmSettings::validateMobile(number)) {
        Banner::showError("您输入的号码有误！");
        return;
    }
    pending_.type = number.empty() ? "QC" : CommandDialogRules::ownerNumberType(*car_);
    pending_.isSend = judgeIssend();
    pending_.content = number;
    loadDataWithPar("", pending_.type, pending_.isSend, number, "", "", "commSOS");
    markPhoneStr_ = number;
}

// The cut goes out only with the signed-in account's password; anything else leaves the
// device as it is, and its switch with it.
void OrderVC::cutOffAnswered(int buttonIndex) {
    const std::string typed = passwordTf_ ? passwordTf_->text() : std::string();
    if (passwordTf_) passwordTf_->setText("");
    std::optional<std::string> refusal;
    if (buttonIndex == 1) refusal = CommandDialogRules::passwordRefusal(typed);
    if (buttonIndex != 1 || refusal) {
        if (refusal) Banner::showError(*refusal);
        switches_.putBack(CommandSwitch::remoteCut);
        return;
    }
    pending_.urls = "commYL";
    pending_.type = "DY";
    pending_.isSend = judgeIssend();
    loadDataWithPar("", "DY", pending_.isSend, "", "", "", "commYL");
}

void OrderVC::workModeConfirmed() {
    if (threeDayView_ && car_->get(Car::model) == "ZE03Dudiz") {
        const auto chosen = threeDayView_->chosenTag();
        if (!chosen) {
            Banner::showError("请选择工作模式");
            return;
        }
        // The unit of the time is that of the chosen button's set, whichever segment shows.
        pending_.mode = std::string(ThreeDayAlert::isMinuteTag(*chosen) ? "1" : "2");
        pending_.time = ThreeDayAlert::standbyTime(*chosen);
    } else if (workType_ == WorkModeOptions::kRealTime) {
        pending_.mode = std::string("1");
        pending_.time.clear();
    } else if (workType_ == WorkModeOptions::kNone) {
        if (pending_.time.empty()) {
            Banner::showError("请选择工作模式");
            return;
        }
        pending_.mode = std::string("3");
    } else {
        pending_.mode = std::string("3");
        pending_.time = std::to_string(workType_);
    }
    loadDataWithPar("", "", pending_.isSend, pending_.mode, pending_.time, "", "commGZ");
}

// ---- The pickers and alerts --------------------------------------------------------------------

void OrderVC::pickerDone(platform::ui::View& picker, const std::string& result) {
    if (picker.tag() == kListenPickerTag) {
        listenChosen(result);
    } else if (picker.tag() == kSleepPickerTag && dormancyModelLab_) {
        dormancyModelLab_->setText(result);
    }
    removePicker();
}

void OrderVC::listenChosen(const std::string& choice) {
    const bool switchUsable = switchZD() && switchZD()->isEnabled();
    const bool ownerNumber = phoneNumberLab_ && !phoneNumberLab_->text().empty();
    if (!switchUsable && !ownerNumber) return;
    contentTag2_ = choice;
    const std::string current = monitorModeLab_ ? monitorModeLab_->text() : std::string();
    auto alert = platform::ui::AlertView::create("提示", CommandDialogRules::listenQuestion(current, choice),
                                                 weakSelf<platform::ui::AlertViewDelegate>(), "取消", {"确定"});
    alert->show();
}

void OrderVC::alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kWeChatPromptTag && buttonIndex == 1) loadDataWithPar("", "", "", "", "", "", "wxQRCode");
}

void OrderVC::alertViewDidDismissWithButtonIndex(platform::ui::AlertView& alertView, int buttonIndex) {
    tags_ = kNoSwitchTag;
    if (buttonIndex != 1 || alertView.tag() == kWeChatPromptTag) return;
    poll_->countFromOne();
    pending_.urls = "commJT";
    pending_.type = CommandDialogRules::listenType(contentTag2_);
    pending_.isSend = judgeIssend();
    loadDataWithPar("", pending_.type, pending_.isSend, "", "", "", "commJT");
}

}  // namespace tracker
