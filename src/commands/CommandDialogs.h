#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/AlarmChannels.h"
#include "commands/AlarmDialogs.h"
#include "commands/CommandDialogLayout.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "service/records/Car.h"

namespace tracker {

class Chaosucell;
class SpeedCell;
class TamperVideoView;
class ThreeDayAlert;

// What the command screen does with the answers of its dialogs.
class CommandDialogsDelegate {
public:
    virtual ~CommandDialogsDelegate() = default;
    // Any button of any dialog, before the dialog's own answer.
    virtual void dialogAnswered() = 0;
    // The tap of an option row: a channel checkbox or a work option, by its tag.
    virtual void dialogOptionTapped(int tag) = 0;
    virtual void ownerNumberAnswered(bool confirmed, const std::string& number) = 0;
    // `sent` only where the cut was confirmed with the signed-in account's password.
    virtual void cutOffAnswered(bool sent) = 0;
    virtual void workModeAnswered(bool confirmed) = 0;
    // An interval of the standby schedule chosen, as the time the command sends.
    virtual void standbyTimeChosen(const std::string& time) = 0;
    virtual void alarmModeAnswered(int tag, bool confirmed) = 0;
    virtual void overspeedAnswered(bool confirmed, const std::string& limit) = 0;
    virtual void contactConfirmed(const std::string& phone, const std::string& email) = 0;
};

// The command screen's dialogs: builds each one's content, holds the open ones' fields and
// choices, and reports their buttons to the screen.
class CommandDialogs : public std::enable_shared_from_this<CommandDialogs>,
                       public platform::ui::CustomDialogDelegate,
                       public platform::ui::TextFieldDelegate {
public:
    static constexpr int kOwnerNumberDialogTag = 199;
    static constexpr int kCutOffDialogTag = 200;
    static constexpr int kWorkModeDialogTag = 216;
    static constexpr int kTamperVideoDialogTag = 801;
    static constexpr int kSmsAlarmModeDialogTag = 201;
    static constexpr int kAlarmModeDialogTag = 202;
    static constexpr int kIotAlarmModeDialogTag = 203;
    static constexpr int kOverspeedDialogTag = 2001;
    static constexpr int kAlarmContactDialogTag = 2002;

    // The mode and time a confirmed work mode dialog sends.
    struct WorkModeChoice {
        std::string mode, time;
    };

    void setDelegate(std::weak_ptr<CommandDialogsDelegate> delegate) { delegate_ = std::move(delegate); }

    // The owner number dialog, showing `number`.
    void openOwnerNumberDialog(const Car& car, const std::string& number);
    // The remote cut's password dialog.
    void openCutOffDialog(const Car& car);
    // The work mode options, or for a long-standby device its schedule, which reads the device's
    // interval into `threeWorkTime` and `time`.
    void openWorkModeDialog(const Car& car, int& threeWorkTime, std::string& time);
    // The alarm mode dialog of `tag`, its checkboxes drawn as `flags` stand.
    void openAlarmModeDialog(int tag, const ChannelFlags& flags);
    void openOverspeedDialog(const std::string& limit);
    void openAlarmContactDialog(const std::string& phone, const std::string& email);

    std::shared_ptr<platform::ui::View> customPhoneDialog(const Car& car, const std::string& number);
    std::shared_ptr<platform::ui::View> customOilDialog(const Car& car);
    std::shared_ptr<platform::ui::View> WorkingModeDialog(const Car& car);
    std::shared_ptr<platform::ui::View> customOldSOSDialog(const ChannelFlags& flags);
    std::shared_ptr<platform::ui::View> customSOSDialog(const ChannelFlags& flags);
    std::shared_ptr<platform::ui::View> customSOSDialog2(const ChannelFlags& flags);
    // The tamper video dialog's content; the video starts at once.
    std::shared_ptr<TamperVideoView> fangcaiPlayer();
    // The end of the tamper video `movie`: it leaves the dialog, which closes.
    void myMovieFinishedCallback(const std::shared_ptr<platform::ui::View>& movie);

    // An interval button of the schedule view, or the button of a tapped interval label.
    void newWorkClick(int buttonTag);
    // A work option; a timed one shows the tamper video instead while the device's switch is open.
    void chooseWorkOption(int tag, const Car& car);
    // The checkbox of channel `tag` in the open alarm mode dialog.
    void showChannel(int tag, bool chosen);
    // What the work mode dialog sends once confirmed, `time` the time chosen last; none without a choice.
    std::optional<WorkModeChoice> workModeChoice(const Car& car, const std::string& time) const;
    // Whether an alarm mode dialog is open.
    bool choosingChannels() const;
    // The overspeed dialog's limit field shows `limit`, unless the user has typed over what it showed.
    void showSpeed(const std::string& limit);

    void dialogButtonTouchUpInside(platform::ui::CustomDialog& dialog, int buttonIndex) override;
    bool textField(platform::ui::TextField& field, platform::ui::TextRange range,
                   const std::string& replacement) override;

    int workType() const { return workType_; }
    // The text last typed into an owner number field.
    const std::string& content() const { return content_; }
    const std::shared_ptr<platform::ui::TextField>& phoneTf() const { return phoneTf_; }
    const std::shared_ptr<platform::ui::TextField>& passwordTf() const { return passwordTf_; }
    const std::array<CommandDialogLayout::Row, 6>& workRows() const { return workRows_; }
    const std::vector<CommandDialogLayout::Row>& channelRows() const { return channelRows_; }
    const std::shared_ptr<ThreeDayAlert>& threeDayView() const { return threeDayView_; }
    const std::shared_ptr<platform::ui::CustomDialog>& playerAlertView() const { return playerAlertView_; }
    const std::shared_ptr<Chaosucell>& cellcs() const { return cellcs_; }
    const std::shared_ptr<SpeedCell>& cell() const { return cell_; }

private:
    std::shared_ptr<platform::ui::CustomDialog> showDialog(std::shared_ptr<platform::ui::View> content, int tag,
                                                           std::vector<std::string> titles = {"取消", "确定"});
    std::shared_ptr<platform::ui::View> keepChannelRows(AlarmDialogs::Content content);
    // The tap of an option row, reported on a living screen.
    std::function<void(int tag)> optionTapped();
    // The cut goes out only with the signed-in account's password.
    void cutOffAnswered(CommandDialogsDelegate& screen, bool confirmed);
    // The buttons of the alarm mode, overspeed and alarm contact dialogs.
    void alarmDialogButton(CommandDialogsDelegate& screen, int tag, bool confirmed);
    void fillSpeed(const std::string& limit);

    std::weak_ptr<CommandDialogsDelegate> delegate_;
    std::string content_;
    std::shared_ptr<platform::ui::TextField> phoneTf_, passwordTf_;
    int workType_ = 0;
    std::array<CommandDialogLayout::Row, 6> workRows_;
    std::shared_ptr<ThreeDayAlert> threeDayView_;
    std::shared_ptr<platform::ui::CustomDialog> playerAlertView_;
    std::shared_ptr<platform::ui::View> movie_;
    std::vector<CommandDialogLayout::Row> channelRows_;
    std::weak_ptr<platform::ui::CustomDialog> alarmModeDialog_;
    std::shared_ptr<Chaosucell> cellcs_;
    // What the limit field was last given, to tell a typed limit from it.
    std::string shownSpeed_;
    std::shared_ptr<SpeedCell> cell_;
};

}  // namespace tracker
