/*
 * Runs the command screen of one device as a two-section table, with settings rows in section 0
 * and command rows in section 1, both titled by `CommandRows` over `car_`. `viewDidLoad` wires the
 * poll, alarm exchange and dialogs to the screen as weak delegates. It also binds `car_` to the
 * shared per-device record and waits for stores that another screen left running. Each cell is
 * emptied and rebuilt on every dequeue from labels, switches and buttons cached on the screen.
 * That way, the same control objects keep their state across reuse. Taps go to dialogs, list
 * pickers, the region picker or the alarm exchange, and `getInfoRefresh` re-reads the device,
 * keeping only its newest answer.
 */
#include "commands/OrderVC.h"

#include <algorithm>

#include "commands/CommandRows.h"
#include "commands/TVMpickerAddressView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::Rect;

constexpr double kRowHeight = 44;

}  // namespace

// Requires the screen to be owned by a `shared_ptr`, as `shared_from_this` does.
std::shared_ptr<OrderVC> OrderVC::self() { return std::static_pointer_cast<OrderVC>(shared_from_this()); }

// ---- Loading and the row table -------------------------------------------------------------

void OrderVC::viewDidLoad() {
    // The components hold the screen only weakly, so they never keep a closed screen alive.
    poll_->setDelegate(weakSelf<FeedbackPollDelegate>());
    alarms_->setDelegate(weakSelf<AlarmExchangeDelegate>());
    dialogs_->setDelegate(weakSelf<CommandDialogsDelegate>());
    // The observations live in `labelWatches_`, so they end with the screen that their raw `this`
    // captures.
    labelWatches_.push_back(listenMode_.watch([this](const std::string& text) { setLabel(monitorModeLab_, text); }));
    labelWatches_.push_back(ownerNumber_.watch([this](const std::string& number) { setLabel(phoneNumberLab_, number); }));
    labelWatches_.push_back(workMode_.watch([this](const WorkMode&) { setLabel(workingModeLab_, workModeText()); }));
    navigationItem().setTitle("命令设置");
    navigationItem().setTitleView(AppHelper::setTitleView("命令设置"));
    joinContainer();
    // With no car handed in, an empty `Car` is used, and its serial number reads as an empty
    // string.
    if (!car_) car_ = std::make_shared<Car>();
    device_ = SharedRecords::device(car_->get(Car::sn).value_or(""));
    device_->hold(*car_);
    std::weak_ptr<OrderVC> weak = self();
    // Every later change of the shared record, from any screen of the device, is copied into
    // `car_`.
    deviceWatch_ = device_->watch([weak] {
        if (auto screen = weak.lock()) screen->device_->writeInto(*screen->car_);
    });
    // A store an earlier screen of the device left out (its second try) has the last word on the
    // state: read again once it has answered.
    if (device_->saves("state").sending()) {
        // The switches are re-read too, since the finished store is now the last word on the state
        // bits.
        device_->saves("state").whenIdle([weak] {
            if (auto screen = weak.lock()) screen->getInfoRefresh(true);
        });
    }
    if (device_->saves("channels").sending()) {
        device_->saves("channels").whenIdle([weak] {
            // The vibration state is judged again once the channel store of an earlier screen has
            // answered.
            if (auto screen = weak.lock()) screen->alarms_->judgeZD();
        });
    }
    // The fence alarm is the device's, whichever screen sets it.
    switches_.share(CommandSwitch::geofence, DeviceFence::alarmOf(device_->fence()));
    alarms_->judgeZD();

    const auto& shown = platform::ui::screen();
    // For example, a 667-point-high screen gives a 603-point table, or 554 when `boundflag_` is 1.
    const double height = shown.size.height - 64 - (boundflag_ == 1 ? 49 : 0);
    tableView_ = std::make_shared<platform::ui::TableView>(Rect{0, 0, shown.size.width, height});
    tableView_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    tableView_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    tableView_->setRowHeight(kRowHeight);
    tableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    view()->addSubview(tableView_);
    // Two titles make two sections, and `numberOfSectionsInTableView` counts them.
    titleArr_ = {"", "   "};
    buildRowTable();
}

void OrderVC::buildRowTable() {
    const CommandRows rows(*car_);
    const RecordTicket asked = recordTicket();
    // Each record is read under one ticket taken now, so all rows come from the same read of
    // `car_`.
    for (const auto& [which, on] : rows.switchStates()) switches_[which].read(asked, on);
    listenMode_.read(asked, CommandRows::listenModeText(car_->integer(Car::stat)));
    ownerNumber_.read(asked, rows.phone());
    workMode_.read(asked, WorkMode::of(*car_));
    setupArr_ = rows.allSetupTitles();
    orderArr_ = rows.orderTitles();
    // Only vibration models keep the two alternative settings lists.
    if (!rows.isVibrationModel()) return;
    stuArray_ = setupArr_;
    // If the vibration title is absent, this index equals the list size, unlike `judgeindex`,
    // which gives -1.
    flagstu_ = static_cast<int>(std::find(stuArray_.begin(), stuArray_.end(), "震动报警") - stuArray_.begin());
    stu2Array_.clear();
    std::copy_if(setupArr_.begin(), setupArr_.end(), std::back_inserter(stu2Array_),
                 [](const std::string& title) { return title != "震动报警"; });
    // The vibration settings row is shown only where `judgesection` holds; otherwise the list
    // without it is used.
    setupArr_ = judgesection() ? stuArray_ : stu2Array_;
}

bool OrderVC::judgesection() const { return CommandRows(*car_).judgesection(); }

int OrderVC::judgeindex() const {
    auto it = std::find(stuArray_.begin(), stuArray_.end(), "震动报警");
    return it == stuArray_.end() ? -1 : static_cast<int>(it - stuArray_.begin());
}

void OrderVC::viewWillAppear(bool) {
    alarms_->judgePhoneNum();
    alarms_->judgewl();
    alarms_->judgeqy();
}

void OrderVC::viewWillDisappear(bool) { removePicker(); }

void OrderVC::viewDidDisappear(bool) {
    // The navigation controller lets go of a popped screen after telling it; look on the next turn.
    std::weak_ptr<OrderVC> weak = self();
    // Posting to the next turn lets the navigation controller release a popped screen first. The
    // weak pointer then finds it either still in a stack or detached.
    platform::mainLoop().post([weak] {
        if (auto screen = weak.lock()) screen->endPollIfGone();
    });
}

void OrderVC::endPollIfGone() {
    // A screen still in a navigation stack, such as one covered by a pushed screen, keeps its poll
    // running.
    if (navigationController() || !poll_->isRunning()) return;
    poll_->stop();
    AppHelper::removeHUD();
}

int OrderVC::numberOfSectionsInTableView(platform::ui::TableView&) { return static_cast<int>(titleArr_.size()); }

int OrderVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    if (section == 0) return static_cast<int>(setupArr_.size());
    if (section == 1) return static_cast<int>(orderArr_.size());
    return 0;
}

std::optional<std::string> OrderVC::tableViewTitleForHeaderInSection(platform::ui::TableView&, int section) {
    // Only sections 0 and 1 exist, so the fallback title is never reached by this table.
    if (section == 0 || section == 1) return titleArr_[static_cast<std::size_t>(section)];
    return "Unknown";
}

std::shared_ptr<platform::ui::TableViewCell> OrderVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                    IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, "cell");
    // The subviews are copied first because removing them changes the list being iterated. The
    // cached controls are re-added below, which moves them into this cell.
    const auto subviews = cell->contentView()->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
    cell->setAccessoryType(platform::ui::TableViewCellAccessoryType::None);
    if (ip.section == 1) {
        // `at` throws if the row index is out of range of the current list.
        buildCommandRow(*cell, orderArr_.at(static_cast<std::size_t>(ip.row)));
    } else {
        buildSettingsRow(*cell, setupArr_.at(static_cast<std::size_t>(ip.row)));
    }
    return cell;
}

std::shared_ptr<Label> OrderVC::titleLabel(int section, const std::string& title) {
    // One label per section and title pair, created on first use and reused after.
    auto& label = titleLabels_[{section, title}];
    if (!label) label = std::make_shared<Label>(Rect{}, title);
    return label;
}

std::shared_ptr<Label> OrderVC::valueLabel(std::shared_ptr<Label>& field, bool workRow) {
    const double width = view()->frame().width;
    if (!field) {
        // The frame is fixed from the view width at first creation. For example, a width of 375
        // puts the work-mode label at x 215, 140 wide, and the others at x 225, 120 wide.
        field = std::make_shared<Label>(workRow ? Rect{width - 160, 5, 140, 34} : Rect{width - 150, 5, 120, 34});
        field->setTextColor(platform::ui::Color::gray());
        field->setBackgroundColor(platform::ui::Color::clear());
        field->setTextAlignment(platform::ui::TextAlignment::Right);
    }
    return field;
}

std::shared_ptr<platform::ui::Switch> OrderVC::rowSwitch(CommandSwitch which, SwitchAction action) {
    auto control = switches_.view(which);
    if (!control) {
        control = std::make_shared<platform::ui::Switch>(Rect{view()->frame().width - 60, 5, 51, 31});
        // The tag is the switch's enum number, for example 6 for the geofence switch.
        control->setTag(static_cast<int>(which));
        std::weak_ptr<OrderVC> weak = self();
        control->addTarget(platform::ui::ControlEvent::ValueChanged, [weak, action](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) action(*screen, static_cast<platform::ui::Switch&>(sender));
        });
    }
    // Runs even for a cached switch, so the control is drawn again as recorded each time its row
    // is built.
    switches_.show(which, control);
    return control;
}

OrderVC::SwitchAction OrderVC::alarmSwitch(void (AlarmExchange::*action)(platform::ui::Switch&)) {
    // Routes the alarm switches to `alarms_` rather than to the screen's own switch actions.
    return [action](OrderVC& screen, platform::ui::Switch& sender) { (*screen.alarms_.*action)(sender); };
}

std::shared_ptr<platform::ui::Button> OrderVC::rowButton(std::shared_ptr<platform::ui::Button>& field, int tag) {
    if (!field) {
        field = std::make_shared<platform::ui::Button>(Rect{view()->frame().width - 60, 6, 52, 32});
        // Created once, with its tag naming the command that `btnClickde` sends.
        field->setImage("423Test2.png");
        field->setTag(tag);
        std::weak_ptr<OrderVC> weak = self();
        field->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) screen->btnClickde(sender.tag());
        });
    }
    return field;
}

void OrderVC::buildCommandRow(platform::ui::TableViewCell& cell, const std::string& title) {
    auto content = cell.contentView();
    auto label = titleLabel(1, title);
    label->setFrame(Rect{50, 0, 120, 44});
    content->addSubview(label);
    std::string icon;
    std::shared_ptr<platform::ui::View> control;
    // The row title chooses both the icon and the control. A title matching no case gets no
    // control.
    if (title == "震动报警") {
        icon = "VibrationAlarm.png";
        control = rowSwitch(CommandSwitch::vibration, &OrderVC::switchAction1);
    } else if (title == "断电报警") {
        icon = "interruptMode.png";
        control = rowSwitch(CommandSwitch::powerCutAlarm, &OrderVC::switchAction2);
    } else if (title == "远程断油" || title == "远程断电") {
        // The remote-power-cut row uses its title as the image name, and the remote-oil-cut row
        // uses a file.
        icon = title == "远程断电" ? "远程断电" : "RemoteOffTheOil.png";
        control = rowSwitch(CommandSwitch::remoteCut, &OrderVC::switchAction3);
    } else if (title == "省电休眠") {
        icon = "PowerSavingSleep.png";
        control = rowSwitch(CommandSwitch::sleep, &OrderVC::switchAction4);
    } else if (title == "休眠省电") {
        icon = "PowerSavingSleep.png";
        control = rowButton(btn2_, kSleepButtonTag);
    } else if (title == "设备重启") {
        icon = "TheDeviceRestarts.png";
        control = rowButton(btn1_, kRestartButtonTag);
    } else if (title == "超速报警") {
        icon = "csAlarm.png";
        control = rowSwitch(CommandSwitch::overspeed, alarmSwitch(&AlarmExchange::switchAction5));
        // Shortened to 30 points so that the speed label fits beneath it at y 28.
        label->setFrame(Rect{50, 0, 120, 30});
        if (!speedLabel_) {
            speedLabel_ = std::make_shared<Label>(Rect{50, 28, 120, 14});
            speedLabel_->setFont(platform::ui::Font::system(12));
            speedLabel_->setTextColor(platform::ui::Color::gray());
            const std::string& limit = alarms_->settings().speed.value();
            // The text is set only when the label is first created, and only for a non-empty
            // limit.
            if (!limit.empty()) speedLabel_->setText(limit + "km/h");
        }
        content->addSubview(speedLabel_);
    } else if (title == "围栏报警") {
        icon = "wlAlarm.png";
        control = rowSwitch(CommandSwitch::geofence, alarmSwitch(&AlarmExchange::switchAction6));
    } else if (title == "区域报警") {
        icon = "qyAlarm.png";
        control = rowSwitch(CommandSwitch::area, alarmSwitch(&AlarmExchange::switchAction7));
    }
    content->addSubview(std::make_shared<platform::ui::ImageView>(Rect{10, 7, 30, 30}, icon));
    if (control) content->addSubview(control);
}

void OrderVC::buildSettingsRow(platform::ui::TableViewCell& cell, const std::string& title) {
    auto content = cell.contentView();
    auto label = titleLabel(0, title);
    // The vibration title gets 120 points; all other settings titles get 150.
    label->setFrame(title == "震动报警" ? Rect{10, 0, 120, 44} : Rect{10, 0, 150, 44});
    content->addSubview(label);
    std::shared_ptr<Label> value;
    if (title == "车主号码" || title == "SOS号码") {
        value = valueLabel(phoneNumberLab_, false);
        value->setText(ownerNumber_.value());
    } else if (title == "远程监听") {
        value = valueLabel(monitorModeLab_, false);
        value->setText(listenMode_.value());
    } else if (title == "震动报警") {
        value = valueLabel(vibrationAlarmLab_, false);
        const std::string& channels = alarms_->settings().markStr.value();
        // An empty channel text leaves whatever text the label already had.
        if (!channels.empty()) value->setText(channels);
    } else if (title == "工作模式") {
        value = valueLabel(workingModeLab_, true);
        value->setText(workModeText());
    } else if (title == "休眠省电") {
        // The dormancy label gets no text here.
        value = valueLabel(dormancyModelLab_, false);
    } else if (title == "区域报警") {
        value = valueLabel(qyAlarmLab_, false);
        value->setText(alarms_->settings().area.value().shown);
    } else {
        // Rows with no value label show a disclosure indicator instead.
        cell.setAccessoryType(platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    if (value) content->addSubview(value);
}

// ---- Row taps ------------------------------------------------------------------------------

void OrderVC::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, IndexPath ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The vibration state is judged again before any tap is handled.
    alarms_->judgeZD();
    if (ip.section == 1) {
        // Only the overspeed command row reacts to a tap; the other command rows act through their
        // switches and buttons.
        if (orderArr_.at(static_cast<std::size_t>(ip.row)) == "超速报警") openOverspeedDialog();
        return;
    }
    removePicker();
    tapSettingsRow(setupArr_.at(static_cast<std::size_t>(ip.row)));
}

void OrderVC::tapSettingsRow(const std::string& title) {
    if (title == "车主号码" || title == "SOS号码") {
        // Passes the shown number, or an empty one if the row's label has not been built yet.
        dialogs_->openOwnerNumberDialog(*car_, phoneNumberLab_ ? phoneNumberLab_->text() : std::string());
    } else if (title == "远程监听") {
        // Recorded as the pending command before the picker opens, for when the picker is done.
        pending_.urls = "commJT";
        showListPicker({"关闭监听", "仅车主号码监听", "任意号码监听"}, kListenPickerTag);
    } else if (title == "震动报警") {
        openAlarmModeDialog();
    } else if (title == "工作模式") {
        openWorkModeDialog();
    } else if (title == "休眠省电") {
        showListPicker({"正常模式", "一般休眠", "深度休眠"}, kSleepPickerTag);
    } else if (title == "提醒方式") {
        openAlarmContactDialog();
    } else if (title == "围栏报警") {
        alarms_->openGeofence();
    } else if (title == "区域报警") {
        openRegionPicker();
    }
}

void OrderVC::openRegionPicker() {
    std::weak_ptr<OrderVC> weak = self();
    TVMpickerAddressView::shareInstancePickerAddressByctrl(
        self(),
        [](const std::shared_ptr<platform::ui::ViewController>& screen, const std::string& province,
           const std::string& city, const std::string& district) {
            // The picker hands back the screen it was given, which is cast back to reach its alarm
            // exchange.
            auto order = std::dynamic_pointer_cast<OrderVC>(screen);
            if (order) order->alarms_->areaChoice(province, city, district);
        },
        [weak] {
            if (auto order = weak.lock()) order->alarms_->regionPickerCancelled();
        });
}

void OrderVC::openAlarmModeDialog() {
    const CommandRows rows(*car_);
    tags_ = 100;
    // Devices without channel alarms get the SMS dialog, SIMs with the "106" prefix get the IoT
    // dialog, and all others get the plain one.
    if (!rows.tapsAsChannelAlarmDevice()) {
        dialogs_->openAlarmModeDialog(CommandDialogs::kSmsAlarmModeDialogTag, alarms_->settings().flags);
    } else if (CommandRows::simPrefix(car_->get(Car::sim).value_or("")) == "106") {
        dialogs_->openAlarmModeDialog(CommandDialogs::kIotAlarmModeDialogTag, alarms_->settings().flags);
    } else {
        dialogs_->openAlarmModeDialog(CommandDialogs::kAlarmModeDialogTag, alarms_->settings().flags);
    }
}

void OrderVC::openOverspeedDialog() {
    const std::string& limit = alarms_->settings().speed.value();
    // A limit of at most one character opens the dialog empty. For example, "0" becomes "".
    dialogs_->openOverspeedDialog(limit.size() <= 1 ? std::string() : limit);
}

void OrderVC::openAlarmContactDialog() {
    const AlarmContact& contact = alarms_->settings().contact.value();
    dialogs_->openAlarmContactDialog(contact.tel, contact.email);
}

void OrderVC::openWorkModeDialog() {
    dialogs_->openWorkModeDialog(workMode_.value().on(*car_), threeWorkTime_, pending_.time);
}

std::string OrderVC::workModeText() { return CommandRows(workMode_.value().on(*car_)).workModeText(threeWorkTime_); }

void OrderVC::showListPicker(std::vector<std::string> items, int tag) {
    // Any earlier picker is removed first, so only one list picker is up at a time.
    removePicker();
    pickview_ = std::make_shared<platform::ui::PickerView>();
    pickview_->setColumns({std::move(items)});
    pickview_->setTag(tag);
    pickview_->setDoneDelegate(weakSelf<platform::ui::PickerDoneDelegate>());
    pickview_->show();
}

void OrderVC::removePicker() {
    // The picker is removed from view but stays held in `pickview_`.
    if (pickview_) pickview_->removeFromSuperview();
}

// ---- Re-reading the device -------------------------------------------------------------------

void OrderVC::getInfoRefresh(bool switches) {
    const std::string sn = car_->get(Car::sn).value_or("");
    // The ticket marks this re-read; `refreshAnswer` keeps only the newest one.
    const RecordTicket asked = refreshes_.next();
    request(
        "selTerGZ", {{"sn", sn}}, sn,
        [asked, switches](OrderVC& screen, const GpsEnvelope& answer) { screen.refreshAnswer(asked, answer, switches); },
        &OrderVC::readFailed);
}

void OrderVC::refreshAnswer(RecordTicket asked, const GpsEnvelope& answer, bool switches) {
    // Answers that are not "1", or that belong to an older re-read, change nothing.
    if (answer.result() != "1" || !refreshes_.isLatest(asked)) return;
    // Each item replaces `car_` in turn, so the last item is the one kept.
    for (const auto& item : answer.items()) car_ = Car::carWithItem(item, Car::Answer::live);
    device_->read(asked, *car_, Car::Answer::live);
    // Switches are read only when asked for, because a store still out would otherwise be
    // overwritten by the re-read.
    if (switches) {
        for (const auto& [which, on] : CommandRows(*car_).switchStates()) switches_[which].read(asked, on);
    }
    listenMode_.read(asked, CommandRows::listenModeText(car_->integer(Car::stat)));
    ownerNumber_.read(asked, CommandRows(*car_).phone());
    workMode_.read(asked, WorkMode::of(*car_));
}

}  // namespace tracker
