#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/AlarmExchange.h"
#include "commands/CommandDialogs.h"
#include "commands/FeedbackPoll.h"
#include "commands/SwitchRecord.h"
#include "commands/WorkMode.h"
#include "navigation/ContainerHandOver.h"
#include "platform/core/Observation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "service/ledger/Change.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"
#include "shared/DeviceRecord.h"
#include "shared/NewerAnswers.h"

namespace tracker {

// The command screen of one device: its settings rows and command rows and the command sender
// with each command's delivery mode. It owns the poll for the device's reply, the record of its
// switches, the exchange of its alarm settings and its dialogs. Opened with setCar/setWxbd, or as
// the settings tab of the per-device container.
class OrderVC : public platform::ui::ViewController,
                public platform::ui::TableViewDataSource,
                public platform::ui::TableViewDelegate,
                public platform::ui::PickerDoneDelegate,
                public platform::ui::AlertViewDelegate,
                public FeedbackPollDelegate,
                public AlarmExchangeDelegate,
                public CommandDialogsDelegate {
public:
    static constexpr int kRestartButtonTag = 1000;
    static constexpr int kSleepButtonTag = 1001;
    static constexpr int kWeChatPromptTag = 501;
    static constexpr int kNoSwitchTag = 110;
    static constexpr int kSleepPickerTag = 2;
    static constexpr int kListenPickerTag = 3;

    // The command waiting for its answer or its device's reply.
    struct PendingCommand {
        std::string urls, pars, type, types, isSend, mode, time, name, content;
        // When the device command went out last; the records it changed are settled against it.
        RecordTicket sent = 0;
    };

    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    void setWxbd(std::string wxbd) { wxbd_ = std::move(wxbd); }
    const std::shared_ptr<Car>& car() const { return car_; }
    const std::string& wxbd() const { return wxbd_; }
    const ContainerHandOver& handOver() const { return handOver_; }
    int boundflag() const { return boundflag_; }
    const std::vector<std::string>& setupArr() const { return setupArr_; }
    const std::vector<std::string>& orderArr() const { return orderArr_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    int threeWorkTime() const { return threeWorkTime_; }
    PendingCommand& pending() { return pending_; }
    int flag() const { return poll_->flag(); }
    bool isPolling() const { return poll_->isRunning(); }
    const std::map<std::string, std::string>& myDictionary() const { return poll_->lookup(); }
    const std::shared_ptr<platform::ui::PickerView>& pickview() const { return pickview_; }
    // The value labels and switches the answers write; null before their row is first built.
    const std::shared_ptr<platform::ui::Label>& monitorModeLab() const { return monitorModeLab_; }
    const std::shared_ptr<platform::ui::Label>& workingModeLab() const { return workingModeLab_; }
    const std::shared_ptr<platform::ui::Label>& vibrationAlarmLab() const { return vibrationAlarmLab_; }
    const std::shared_ptr<platform::ui::Switch>& switchZD() const { return switches_.view(CommandSwitch::vibration); }
    const std::shared_ptr<platform::ui::Switch>& switchDD() const { return switches_.view(CommandSwitch::powerCutAlarm); }
    const std::shared_ptr<platform::ui::Switch>& switchDY() const { return switches_.view(CommandSwitch::remoteCut); }
    const std::shared_ptr<platform::ui::Switch>& switchSD() const { return switches_.view(CommandSwitch::sleep); }
    const std::shared_ptr<platform::ui::Label>& phoneNumberLab() const { return phoneNumberLab_; }
    const std::shared_ptr<platform::ui::Label>& dormancyModelLab() const { return dormancyModelLab_; }

    bool judgesection() const;
    int judgeindex() const;
    std::string judgeIssend() const;
    // Reads the device again; `switches` too where no store of the screen's may be out meanwhile
    // (the state bits are the stores' last word then).
    void getInfoRefresh(bool switches = false);

    void loadDataWithPar(const std::string& par, const std::string& type, const std::string& issend,
                         const std::string& mode, const std::string& time, const std::string& name,
                         const std::string& url);
    void getnewStateWithName(const std::string& name, const std::string& par);

    // ---- The command switches and buttons, the pickers and alerts ---------------------------
    // The value-changed actions of the vibration alarm, power-cut alarm, remote cut and
    // power-saving sleep switches.
    void switchAction1(platform::ui::Switch& sender);
    void switchAction2(platform::ui::Switch& sender);
    void switchAction3(platform::ui::Switch& sender);
    void switchAction4(platform::ui::Switch& sender);
    // The action of the screen's tagged buttons: channel checkboxes (21-24), work options
    // (31-36), restart (1000) and the ZA03D sleep button (1001).
    void btnClickde(int tag);
    void pickerDone(platform::ui::View& picker, const std::string& result) override;
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex);
    void alertViewDidDismissWithButtonIndex(platform::ui::AlertView& alertView, int buttonIndex);

    int tags() const { return tags_; }
    const std::string& contentTag2() const { return contentTag2_; }
    // The listen mode text: as the service stores it, or the user's choice on its way.
    const ValueRecord<std::string>& listenMode() const { return listenMode_; }
    // The owner number: as the service holds it, or the user's number on its way.
    const ValueRecord<std::string>& ownerNumber() const { return ownerNumber_; }
    // The work mode: as the service holds it, or the user's mode on its way.
    const ValueRecord<WorkMode>& workMode() const { return workMode_; }
    // The dialogs, their fields and choices.
    CommandDialogs& dialogs() { return *dialogs_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfSectionsInTableView(platform::ui::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                               platform::ui::IndexPath ip) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

    // ---- Alarm settings: as read and saved, and their rows ----
    AlarmExchange& alarmExchange() { return *alarms_; }
    const std::shared_ptr<platform::ui::Switch>& switchCS() const { return switches_.view(CommandSwitch::overspeed); }
    const std::shared_ptr<platform::ui::Switch>& switchWL() const { return switches_.view(CommandSwitch::geofence); }
    const std::shared_ptr<platform::ui::Switch>& switchQY() const { return switches_.view(CommandSwitch::area); }
    const std::shared_ptr<platform::ui::Label>& speedLabel() const { return speedLabel_; }
    const std::shared_ptr<platform::ui::Label>& qyAlarmLab() const { return qyAlarmLab_; }
    int flagZD() const { return flagZD_; }

private:
    using Params = std::vector<std::pair<std::string, std::string>>;

    std::shared_ptr<OrderVC> self();
    // As a tab of the per-device container, the screen takes the container's device.
    void joinContainer();
    void buildRowTable();
    void buildCommandRow(platform::ui::TableViewCell& cell, const std::string& title);
    void buildSettingsRow(platform::ui::TableViewCell& cell, const std::string& title);
    // The row's switch, tagged by its number and drawn as recorded, whose value changes run `action`.
    using SwitchAction = std::function<void(OrderVC&, platform::ui::Switch&)>;
    std::shared_ptr<platform::ui::Switch> rowSwitch(CommandSwitch which, SwitchAction action);
    static SwitchAction alarmSwitch(void (AlarmExchange::*action)(platform::ui::Switch&));
    std::shared_ptr<platform::ui::Button> rowButton(std::shared_ptr<platform::ui::Button>& field, int tag);
    // One title label per row: the geofence and area titles are in both sections.
    std::shared_ptr<platform::ui::Label> titleLabel(int section, const std::string& title);
    std::shared_ptr<platform::ui::Label> valueLabel(std::shared_ptr<platform::ui::Label>& field, bool workRow);

    void tapSettingsRow(const std::string& title);
    void openAlarmContactDialog();
    void openAlarmModeDialog();
    void showListPicker(std::vector<std::string> items, int tag);
    void removePicker();

    // Sends a form-route method signed by `subject`; the answer reaches `onAnswer` on a living
    // screen, a transport failure `onFailure`.
    using AnswerHandler = std::function<void(OrderVC&, const GpsEnvelope&)>;
    using FailureHandler = std::function<void(OrderVC&)>;
    void request(const std::string& method, Params params, const std::string& subject, AnswerHandler onAnswer,
                 FailureHandler onFailure);
    // The device and what a command or store of it sets, as the program's end names it.
    std::string choiceMade(const std::string& what, const Params& params) const;
    // `change`, made of this screen's device: named by the name the service holds it by.
    std::shared_ptr<Change> commandChange(std::shared_ptr<Change> change) const;
    // Hears whether the service took a store, tried twice where the first try failed.
    using StoreHandler = std::function<void(OrderVC&, bool taken)>;
    // A store of the device's `record` ("state" bits, "channels") after its stores on their way, one
    // at a time in the order of the commands; of two waiting of one `kind` only the newer goes.
    void storeInTurn(const std::string& record, const std::string& kind, const std::string& method, Params params,
                     StoreHandler stored);
    // What a store tells once its screen is gone.
    static void storeUnheard(bool taken);
    void commandFailed();
    // A command that did not go out, or whose poll failed: what it changed goes back as well.
    void sendFailed();
    void qrCodeFailed();
    // A command's answer: refused (`refused` runs) or polled for an awake device's reply. True,
    // with the indicator gone, where the service keeps the command for a dormant device.
    bool keptForDormantDevice(const GpsEnvelope& answer, const char* url, const std::string& type,
                              void (OrderVC::*refused)());
    void vibrationAnswer(const GpsEnvelope& answer);
    void workModeAnswer(const GpsEnvelope& answer);
    void sleepAnswer(const GpsEnvelope& answer);
    void restartAnswer(const GpsEnvelope& answer);
    // An owner number on its way: the number and type its command sent, and when that went out.
    struct OwnerNumberStore {
        std::string number, type;
        RecordTicket sent;
    };
    void ownerNumberAnswer(const OwnerNumberStore& store, const GpsEnvelope& answer);
    void remoteCutAnswer(const GpsEnvelope& answer);
    void powerCutAlarmAnswer(const GpsEnvelope& answer);
    void listenAnswer(const GpsEnvelope& answer);
    // Stores on the service the number the owner-number command of `store` sent.
    void storeOwnerNumber(const OwnerNumberStore& store);
    // The store of `store`'s number taken, or refused or lost twice: the number the service holds
    // comes back, and the user learns that the command went out all the same.
    void ownerNumberStored(const OwnerNumberStore& store, bool taken);
    // The command of `store` was refused or lost: the number the service holds comes back.
    void ownerNumberRefused(const OwnerNumberStore& store);
    // The vibration command `check` waited for, with its par, type and delivery mode.
    struct WeChatCheck {
        RecordTicket ticket;
        std::string par, type, issend;
        std::shared_ptr<Change> change;
    };
    void weChatReadAnswer(const WeChatCheck& check, const GpsEnvelope& answer);
    void weChatReadEnded(const WeChatCheck& check);
    void qrCodeAnswer(const GpsEnvelope& answer);
    void refreshAnswer(RecordTicket asked, const GpsEnvelope& answer, bool switches);

    bool dormant() const;
    void showSavedOrUpdated() const;
    void showWeChatPrompt();
    void storeChannels();
    // Stores the work mode's state where the device's model keeps it (an H1).
    void storeWorkModeState();
    void setLabel(const std::shared_ptr<platform::ui::Label>& label, const std::string& text) const;
    std::string listenStateName() const;

    void startPoll(const std::string& feedbackName);
    void feedbackAsked() override;
    void feedbackReplied() override;
    void feedbackResend() override;
    void feedbackFailed() override;
    void feedbackGaveUp() override;
    // The poll and its HUD end when the screen has left the navigation stack.
    void endPollIfGone();

    // The switches and buttons.
    // Sends `url` of `type` for the switch or button that `tags` names.
    void sendSwitchCommand(const std::string& url, int tags, const std::string& type);
    void showVibrationRow(bool shown);
    // The switch of the command in flight and the state it sends, by its method and switch tag;
    // none for a command no switch started.
    struct SwitchCommand {
        CommandSwitch which;
        bool on;
    };
    std::optional<SwitchCommand> commandSwitch() const;
    // A taken command and what it changed, with the values it sent, for the stores that follow it:
    // the state store holds its switch, listen mode or work mode, the channel store its channels.
    // Its outcome is told once: when the last store has answered, or at the first one that failed.
    struct CommandOutcome {
        struct Stores {
            int out = 0;
            bool failed = false;
        };
        std::string urls;
        std::optional<SwitchCommand> switched;
        std::string channels;
        WorkMode workMode;
        RecordTicket sent = 0;
        std::shared_ptr<Stores> stores = std::make_shared<Stores>();
    };
    // Whether a store of the state name, or of the channels, of the command taken last follows it.
    bool storesState() const;
    bool storesChannels() const;
    // The command in flight was taken (kept for a dormant device, or carried out): the values it
    // sent become what the service holds, except those a store that follows holds until it answers.
    void commandTaken();
    // A store of `outcome` was taken, or failed on its second try: what it holds becomes what the
    // service took, or goes back to the state the service stores (which a reopened screen reads),
    // though the service keeps the command.
    void stateStored(const CommandOutcome& outcome, const std::string& name, bool taken);
    void channelsStored(const CommandOutcome& outcome, bool taken);
    // The outcome a store about to go out settles, counted among its stores out.
    CommandOutcome storing();
    void storeAnswered(const CommandOutcome& outcome, bool taken);
    // A command whose outcome a store follows is reported by its stores.
    bool reportedByStores() const { return storesState() || storesChannels(); }
    // The command in flight was refused, lost or never carried out: what it changed goes back.
    void putCommandBack();
    void toggleChannel(int tag);
    // The work mode dialog and row, from the work mode the service holds or the user's on its way.
    void openWorkModeDialog();
    std::string workModeText();
    void listenChosen(const std::string& choice);

    // What the dialogs report.
    void dialogAnswered() override;
    void dialogOptionTapped(int tag) override { btnClickde(tag); }
    void ownerNumberAnswered(bool confirmed, const std::string& number) override;
    void cutOffAnswered(bool sent) override;
    void workModeAnswered(bool confirmed) override;
    void standbyTimeChosen(const std::string& time) override { pending_.time = time; }
    void alarmModeAnswered(int tag, bool confirmed) override;
    void overspeedAnswered(bool confirmed, const std::string& limit) override;
    void contactConfirmed(const std::string& phone, const std::string& email) override;
    void ownerNumberConfirmed(const std::string& number);

    // What the alarm settings ask of the screen.
    const Car& alarmDevice() const override { return *car_; }
    SwitchRecord& alarmSwitches() override { return switches_; }
    std::shared_ptr<DeviceRecord> alarmRecord() override { return device_; }
    void showSpeed(const std::string& limit) override;
    void showArea(const std::string& text) override;
    void showChannels(const std::string& text) override;
    bool choosingChannels() const override;
    void openOverspeedDialog() override;
    // Opens the region picker for the area alarm; 完成 hands the area on, 取消 puts things back.
    void openRegionPicker() override;
    void openGeofenceEditor() override;
    void saveFailed() override { commandFailed(); }

    void readFailed();
    void alarmModeConfirmed(int tag);

    ContainerHandOver handOver_;
    std::shared_ptr<Car> car_;
    // The device as every screen of it has it: a re-read replaces car_ through it, and each move of
    // it, on whichever screen, is written into car_, so the saves send what it holds.
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    std::string wxbd_;
    int boundflag_ = 0;
    std::vector<std::string> setupArr_, orderArr_, titleArr_, stuArray_, stu2Array_;
    int flagstu_ = -1;
    ValueRecord<std::string> ownerNumber_;
    int threeWorkTime_ = 0;
    std::shared_ptr<platform::ui::TableView> tableView_;

    std::map<std::pair<int, std::string>, std::shared_ptr<platform::ui::Label>> titleLabels_;
    std::shared_ptr<platform::ui::Label> phoneNumberLab_, monitorModeLab_, vibrationAlarmLab_, workingModeLab_,
        dormancyModelLab_, qyAlarmLab_, speedLabel_;
    SwitchRecord switches_;
    std::shared_ptr<platform::ui::Button> btn1_, btn2_;

    std::shared_ptr<platform::ui::PickerView> pickview_;

    PendingCommand pending_;
    std::string zdName_;
    std::string contentTag2_;
    ValueRecord<std::string> listenMode_;
    ValueRecord<WorkMode> workMode_;
    CommandOutcome taken_;
    // Only the newest WeChat check sends its vibration command; only the newest re-read is taken.
    NewerAnswers weChatChecks_, refreshes_;
    // The rows' labels drawn from the records above.
    std::vector<platform::Observation> labelWatches_;
    int tags_ = 0;
    int flagZD_ = 0;

    std::shared_ptr<FeedbackPoll> poll_ = std::make_shared<FeedbackPoll>();
    std::shared_ptr<AlarmExchange> alarms_ = std::make_shared<AlarmExchange>();
    std::shared_ptr<CommandDialogs> dialogs_ = std::make_shared<CommandDialogs>();
};

}  // namespace tracker
