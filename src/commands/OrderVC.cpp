#include "commands/OrderVC.h"

#include <algorithm>

#include "commands/Chaosucell.h"
#include "commands/CommandDialogRules.h"
#include "commands/CommandDelivery.h"
#include "commands/CommandRows.h"
#include "commands/SpeedCell.h"
#include "commands/TVMpickerAddressView.h"
#include "commands/TamperVideoView.h"
#include "commands/ThreeDayAlert.h"
#include "commands/WorkModeOptions.h"
#include "commands/WxbdVC.h"
#include "navigation/Navigation.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/Banner.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/form/GpsApiClient.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::Rect;

constexpr const char* kSendFailed = "发送指令失败，网络通讯异常";
constexpr const char* kNetworkError = "网络通讯异常";
constexpr const char* kSaved = "命令已保存，唤醒设备后执行";
constexpr const char* kUpdated = "更新成功";
constexpr const char* kNotLocated = "GPS未定位命令延后执行";
constexpr const char* kAlreadyThere = "设备已经处于目标状态，无须重复下发指令";
constexpr double kRowHeight = 44;

// Models whose work mode change is answered at once, unless a charged alarm channel was chosen.
bool takesWorkModeAtOnce(const Car& car) {
    return StringExtensions::isOneOf(car.get(Car::model).value_or(""), {"VE03V+", "DU03RE", "ZE03Dudiz"});
}

}  // namespace

OrderVC::~OrderVC() {
    if (timer_) {
        timer_->invalidate();
        AppHelper::removeHUD();
    }
}

std::shared_ptr<OrderVC> OrderVC::self() { return std::static_pointer_cast<OrderVC>(shared_from_this()); }

// ---- Loading and the row table -------------------------------------------------------------

void OrderVC::viewDidLoad() {
    navigationItem().setTitle("命令设置");
    navigationItem().setTitleView(AppHelper::setTitleView("命令设置"));
    handOver_ = ContainerHandOver::of(*this);
    if (handOver_.car) {
        car_ = handOver_.car;
        boundflag_ = 1;
    }
    if (!car_) car_ = std::make_shared<Car>();
    judgeZD();

    const auto& shown = platform::ui::screen();
    const double height = shown.size.height - 64 - (boundflag_ == 1 ? 49 : 0);
    tableView_ = std::make_shared<platform::ui::TableView>(Rect{0, 0, shown.size.width, height});
    tableView_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    tableView_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    tableView_->setRowHeight(kRowHeight);
    tableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    view()->addSubview(tableView_);
    titleArr_ = {"", "   "};
    buildRowTable();
}

void OrderVC::buildRowTable() {
    const CommandRows rows(*car_);
    const std::string sim = car_->get(Car::sim).value_or("");
    str_ = CommandRows::simPrefix(sim);
    phone_ = rows.phone();
    setupArr_ = rows.allSetupTitles();
    orderArr_ = rows.orderTitles();
    if (!rows.isVibrationModel()) return;
    stuArray_ = setupArr_;
    flagstu_ = static_cast<int>(std::find(stuArray_.begin(), stuArray_.end(), "震动报警") - stuArray_.begin());
    stu2Array_.clear();
    std::copy_if(setupArr_.begin(), setupArr_.end(), std::back_inserter(stu2Array_),
                 [](const std::string& title) { return title != "震动报警"; });
    setupArr_ = judgesection() ? stuArray_ : stu2Array_;
}

bool OrderVC::judgesection() const { return CommandRows(*car_).judgesection(); }

int OrderVC::judgeindex() const {
    auto it = std::find(stuArray_.begin(), stuArray_.end(), "震动报警");
    return it == stuArray_.end() ? -1 : static_cast<int>(it - stuArray_.begin());
}

bool OrderVC::isEmpty(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

void OrderVC::viewWillAppear(bool) {
    if (monitorModeLab_) monitorModeLab_->setText(CommandRows::listenModeText(car_->integer(Car::stat)));
    judgePhoneNum();
    judgewl();
    judgeqy();
}

void OrderVC::viewWillDisappear(bool) { removePicker(); }

void OrderVC::viewDidDisappear(bool) {
    // The navigation controller lets go of a popped screen after telling it; look on the next turn.
    std::weak_ptr<OrderVC> weak = self();
    platform::mainLoop().post([weak] {
        if (auto screen = weak.lock()) screen->endPollIfGone();
    });
}

void OrderVC::endPollIfGone() {
    if (navigationController() || !timer_) return;
    stopPoll();
    AppHelper::removeHUD();
}

int OrderVC::numberOfSectionsInTableView(platform::ui::TableView&) { return static_cast<int>(titleArr_.size()); }

int OrderVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    if (section == 0) return static_cast<int>(setupArr_.size());
    if (section == 1) return static_cast<int>(orderArr_.size());
    return 0;
}

std::optional<std::string> OrderVC::tableViewTitleForHeaderInSection(platform::ui::TableView&, int section) {
    if (section == 0 || section == 1) return titleArr_[static_cast<std::size_t>(section)];
    return "Unknown";
}

std::shared_ptr<platform::ui::TableViewCell> OrderVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                    IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, "cell");
    const auto subviews = cell->contentView()->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
    cell->setAccessoryType(platform::ui::TableViewCellAccessoryType::None);
    if (ip.section == 1) {
        buildCommandRow(*cell, orderArr_.at(static_cast<std::size_t>(ip.row)));
    } else {
        buildSettingsRow(*cell, setupArr_.at(static_cast<std::size_t>(ip.row)));
    }
    return cell;
}

std::shared_ptr<Label> OrderVC::titleLabel(int section, const std::string& title) {
    auto& label = titleLabels_[{section, title}];
    if (!label) label = std::make_shared<Label>(Rect{}, title);
    return label;
}

std::shared_ptr<Label> OrderVC::valueLabel(std::shared_ptr<Label>& field, bool workRow) {
    const double width = view()->frame().width;
    if (!field) {
        field = std::make_shared<Label>(workRow ? Rect{width - 160, 5, 140, 34} : Rect{width - 150, 5, 120, 34});
        field->setTextColor(platform::ui::Color::gray());
        field->setBackgroundColor(platform::ui::Color::clear());
        field->setTextAlignment(platform::ui::TextAlignment::Right);
    }
    return field;
}

std::shared_ptr<platform::ui::Switch> OrderVC::rowSwitch(std::shared_ptr<platform::ui::Switch>& field, int number,
                                                         void (OrderVC::*action)(platform::ui::Switch&)) {
    if (!field) {
        field = std::make_shared<platform::ui::Switch>(Rect{view()->frame().width - 60, 5, 51, 31});
        field->setTag(number);
        std::weak_ptr<OrderVC> weak = self();
        field->addTarget(platform::ui::ControlEvent::ValueChanged, [weak, action](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) (screen.get()->*action)(static_cast<platform::ui::Switch&>(sender));
        });
    }
    return field;
}

std::shared_ptr<platform::ui::Button> OrderVC::rowButton(std::shared_ptr<platform::ui::Button>& field, int tag) {
    if (!field) {
        field = std::make_shared<platform::ui::Button>(Rect{view()->frame().width - 60, 6, 52, 32});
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
    const long long ctrl = car_->integer(Car::ctrl);
    const long long stat = car_->integer(Car::stat);
    const std::string version = car_->get(Car::version).value_or("");
    auto content = cell.contentView();
    auto label = titleLabel(1, title);
    label->setFrame(Rect{50, 0, 120, 44});
    content->addSubview(label);
    std::string icon;
    std::shared_ptr<platform::ui::View> control;
    if (title == "震动报警") {
        icon = "VibrationAlarm.png";
        control = rowSwitch(switchZD_, 1, &OrderVC::switchAction1);
        if (ctrl & 0x10) switchZD_->setOn(CommandRows(*car_).vibrationStateOn());
    } else if (title == "断电报警") {
        icon = "interruptMode.png";
        control = rowSwitch(switchDD_, 2, &OrderVC::switchAction2);
        if (ctrl & 0x40000) switchDD_->setOn(stat & 0x40000);
    } else if (title == "远程断油" || title == "远程断电") {
        icon = title == "远程断电" ? "远程断电" : "RemoteOffTheOil.png";
        control = rowSwitch(switchDY_, 3, &OrderVC::switchAction3);
        if (ctrl & 0x4) switchDY_->setOn(stat & 0x4);
    } else if (title == "省电休眠") {
        icon = "PowerSavingSleep.png";
        control = rowSwitch(switchSD_, 4, &OrderVC::switchAction4);
        if ((ctrl & 0x80000) && version != "01" && version != "02") switchSD_->setOn(stat & 0x80000);
    } else if (title == "休眠省电") {
        icon = "PowerSavingSleep.png";
        control = rowButton(btn2_, kSleepButtonTag);
    } else if (title == "设备重启") {
        icon = "TheDeviceRestarts.png";
        control = rowButton(btn1_, kRestartButtonTag);
    } else if (title == "超速报警") {
        icon = "csAlarm.png";
        control = rowSwitch(switchCS_, 5, &OrderVC::switchAction5);
        switchCS_->setOn(alarm_.csKG == "1");
        label->setFrame(Rect{50, 0, 120, 30});
        if (!speedLabel_) {
            speedLabel_ = std::make_shared<Label>(Rect{50, 28, 120, 14});
            speedLabel_->setFont(platform::ui::Font::system(12));
            speedLabel_->setTextColor(platform::ui::Color::gray());
            if (!alarm_.speedString.empty()) speedLabel_->setText(alarm_.speedString + "km/h");
        }
        content->addSubview(speedLabel_);
    } else if (title == "围栏报警") {
        icon = "wlAlarm.png";
        control = rowSwitch(switchWL_, 6, &OrderVC::switchAction6);
        switchWL_->setOn(alarm_.wlKG == "1");
    } else if (title == "区域报警") {
        icon = "qyAlarm.png";
        control = rowSwitch(switchQY_, 7, &OrderVC::switchAction7);
        switchQY_->setOn(alarm_.qyaco == "1");
    }
    content->addSubview(std::make_shared<platform::ui::ImageView>(Rect{10, 7, 30, 30}, icon));
    if (control) content->addSubview(control);
}

void OrderVC::buildSettingsRow(platform::ui::TableViewCell& cell, const std::string& title) {
    auto content = cell.contentView();
    auto label = titleLabel(0, title);
    label->setFrame(title == "震动报警" ? Rect{10, 0, 120, 44} : Rect{10, 0, 150, 44});
    content->addSubview(label);
    std::shared_ptr<Label> value;
    if (title == "车主号码" || title == "SOS号码") {
        value = valueLabel(phoneNumberLab_, false);
        value->setText(phone_);
    } else if (title == "远程监听") {
        value = valueLabel(monitorModeLab_, false);
        value->setText(CommandRows::listenModeText(car_->integer(Car::stat)));
    } else if (title == "震动报警") {
        value = valueLabel(vibrationAlarmLab_, false);
        if (!alarm_.markStr.empty()) value->setText(alarm_.markStr);
    } else if (title == "工作模式") {
        value = valueLabel(workingModeLab_, true);
        value->setText(CommandRows(*car_).workModeText(threeWorkTime_));
    } else if (title == "休眠省电") {
        value = valueLabel(dormancyModelLab_, false);
    } else if (title == "区域报警") {
        value = valueLabel(qyAlarmLab_, false);
        value->setText(alarm_.qyStr);
    } else {
        cell.setAccessoryType(platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    if (value) content->addSubview(value);
}

bool OrderVC::textField(platform::ui::TextField& field, platform::ui::TextRange range, const std::string& replacement) {
    // A password stays in its field only.
    if (field.isSecureTextEntry()) return true;
    std::string text = field.text();
    if (range.location <= text.size()) text.replace(range.location, range.length, replacement);
    content_ = std::move(text);
    return true;
}

// ---- Row taps ------------------------------------------------------------------------------

void OrderVC::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, IndexPath ip) {
    table.deselectRowAtIndexPath(ip, true);
    judgeZD();
    if (ip.section == 1) {
        if (orderArr_.at(static_cast<std::size_t>(ip.row)) == "超速报警") openOverspeedDialog();
        return;
    }
    removePicker();
    tapSettingsRow(setupArr_.at(static_cast<std::size_t>(ip.row)));
}

void OrderVC::tapSettingsRow(const std::string& title) {
    if (title == "车主号码" || title == "SOS号码") {
        showDialog(customPhoneDialog(), kOwnerNumberDialogTag);
    } else if (title == "远程监听") {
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
        openGeofence();
    } else if (title == "区域报警") {
        chooseArea(switchQY_ && switchQY_->isOn());
    }
}

void OrderVC::openRegionPicker() {
    std::weak_ptr<OrderVC> weak = self();
    TVMpickerAddressView::shareInstancePickerAddressByctrl(
        self(),
        [](const std::shared_ptr<platform::ui::ViewController>& screen, const std::string& province,
           const std::string& city, const std::string& district) {
            if (auto order = std::dynamic_pointer_cast<OrderVC>(screen)) order->areaChoice(province, city, district);
        },
        [weak] {
            if (auto order = weak.lock()) order->regionPickerCancelled();
        });
}

void OrderVC::openAlarmModeDialog() {
    const CommandRows rows(*car_);
    if (!rows.tapsAsChannelAlarmDevice()) {
        alarmModeDialog_ = showDialog(customOldSOSDialog(), kSmsAlarmModeDialogTag);
    } else if (str_ == "106") {
        alarmModeDialog_ = showDialog(customSOSDialog2(), kIotAlarmModeDialogTag);
    } else {
        alarmModeDialog_ = showDialog(customSOSDialog(), kAlarmModeDialogTag);
    }
}

void OrderVC::openOverspeedDialog() { openOverspeedDialogFrom(switchCS_ && switchCS_->isOn()); }

void OrderVC::openOverspeedDialogFrom(bool switchStoodOn) {
    csBefore_ = switchStoodOn;
    if (!cellcs_) cellcs_ = std::make_shared<Chaosucell>();
    if (alarm_.speedString.size() <= 1) alarm_.speedString.clear();
    if (auto field = cellcs_->speedtf()) field->setText(alarm_.speedString);
    showDialog(cellcs_, kOverspeedDialogTag);
}

void OrderVC::openAlarmContactDialog() {
    cell_ = std::make_shared<SpeedCell>();
    if (auto field = cell_->phoneLabel()) field->setText(alarm_.CSphoneNum.size() > 1 ? alarm_.CSphoneNum : "");
    if (auto field = cell_->emailLabel()) field->setText(alarm_.CSemail.size() > 1 ? alarm_.CSemail : "");
    showDialog(cell_, kAlarmContactDialogTag);
}

void OrderVC::openGeofence() {
    judgewl();
    if (alarm_.CSphoneNum.empty() && alarm_.CSemail.empty()) {
        QNBUTL::alert("请先设置提醒方式中的手机号码或者电子邮箱");
        return;
    }
    if (!AlarmSettings::validateMobile(alarm_.CSphoneNum) && !AlarmSettings::validateEmail(alarm_.CSemail)) {
        QNBUTL::alert("手机号码或电子邮箱格式不对");
        return;
    }
    if (std::atoll(alarm_.WLResultstr.c_str()) != 0) {
        pushGeofenceEditor();
    } else {
        loadPhoneandemail2();
    }
}

std::shared_ptr<platform::ui::CustomDialog> OrderVC::showDialog(std::shared_ptr<platform::ui::View> content, int tag,
                                                                std::vector<std::string> titles) {
    auto dialog = platform::ui::CustomDialog::create();
    dialog->setContainerView(std::move(content));
    dialog->setButtonTitles(std::move(titles));
    dialog->setDelegate(weakSelf<platform::ui::CustomDialogDelegate>());
    dialog->setTag(tag);
    dialog->show();
    return dialog;
}

void OrderVC::showListPicker(std::vector<std::string> items, int tag) {
    removePicker();
    pickview_ = std::make_shared<platform::ui::PickerView>();
    pickview_->setColumns({std::move(items)});
    pickview_->setTag(tag);
    pickview_->setDoneDelegate(weakSelf<platform::ui::PickerDoneDelegate>());
    pickview_->show();
}

void OrderVC::removePicker() {
    if (pickview_) pickview_->removeFromSuperview();
}

// ---- The command sender ----------------------------------------------------------------------

std::string OrderVC::judgeIssend() const { return CommandDelivery::judgeIssend(*car_, pending_.urls); }

bool OrderVC::dormant() const { return CommandDelivery::isDormant(*car_); }

void OrderVC::request(const std::string& method, Params params, const std::string& subject, AnswerHandler onAnswer,
                      FailureHandler onFailure) {
    params.emplace_back("jm", GpsApiClient::jmWithFields({subject}));
    std::weak_ptr<OrderVC> weak = self();
    GpsApiClient::requestMethod(
        method, std::move(params),
        [weak, onAnswer](GpsEnvelope answer) {
            if (auto screen = weak.lock()) onAnswer(*screen, answer);
        },
        [weak, onFailure](platform::net::Error) {
            if (auto screen = weak.lock()) onFailure(*screen);
        });
}

void OrderVC::loadDataWithPar(const std::string& par, const std::string& type, const std::string& issend,
                              const std::string& mode, const std::string& /*time: never sent*/, const std::string& name,
                              const std::string& url) {
    AppHelper::showHUD(kWaitText);
    pending_.urls = url;
    if (StringExtensions::isOneOf(url, {"commGZ", "commXM", "commCQ", "commSOS", "commYL", "commUpTel", "commDD", "commJT"})) {
        zdName_.clear();
    }
    if (StringExtensions::isOneOf(url, {"selWXBD", "commUpStat", "wxQRCode", "commUpCarID"})) AppHelper::removeHUD();
    if (url == "wxQRCode") stopPoll();

    const std::string sn = car_->get(Car::sn).value_or("");
    const std::string vipId = car_->get(Car::vip_id).value_or("");
    auto& self = *this;
    auto send = [&](Params params, void (OrderVC::*onAnswer)(const GpsEnvelope&),
                    void (OrderVC::*onFailure)() = &OrderVC::sendFailed) {
        self.request(url, std::move(params), sn, onAnswer, onFailure);
    };
    if (url == "commZD") {
        send({{"sn", sn}, {"par", par}, {"type", type}, {"issend", issend}}, &OrderVC::vibrationAnswer);
    } else if (url == "commGZ") {
        send({{"sn", sn}, {"mode", pending_.mode}, {"time", pending_.time}, {"issend", issend}},
             &OrderVC::workModeAnswer);
    } else if (url == "commXM") {
        send({{"sn", sn}, {"par", par}, {"type", type}, {"issend", issend}}, &OrderVC::sleepAnswer);
    } else if (url == "commCQ") {
        send({{"sn", sn}, {"issend", issend}}, &OrderVC::restartAnswer);
    } else if (url == "commSOS") {
        send({{"sn", sn}, {"tel", mode}, {"type", type}, {"issend", issend}}, &OrderVC::ownerNumberAnswer);
    } else if (url == "commYL") {
        send({{"sn", sn}, {"type", type}, {"issend", issend}}, &OrderVC::remoteCutAnswer);
    } else if (url == "commUpTel") {
        send({{"sn", sn}, {"tel", pending_.content}, {"type", type}}, &OrderVC::ownerNumberStoreAnswer);
    } else if (url == "commDD") {
        send({{"sn", sn}, {"type", type}, {"issend", issend}}, &OrderVC::powerCutAlarmAnswer);
    } else if (url == "commJT") {
        send({{"sn", sn}, {"type", type}, {"issend", pending_.isSend}}, &OrderVC::listenAnswer);
    } else if (url == "commUpStat") {
        send({{"sn", sn}, {"name", name}, {"par", par}}, &OrderVC::stateStoreAnswer, &OrderVC::stateStoreFailed);
    } else if (url == "commUpCarID") {
        send({{"sn", sn}, {"name", name}, {"par", par}}, &OrderVC::channelStoreAnswer);
    } else if (url == "selWXBD") {
        request(url, {{"vip_id", vipId}}, vipId, &OrderVC::weChatReadAnswer, &OrderVC::weChatReadEnded);
    } else if (url == "wxQRCode") {
        request(url, {{"vip_id", vipId}, {"types", platform::settings().value("wechat_domain")}}, vipId,
                &OrderVC::qrCodeAnswer, &OrderVC::qrCodeFailed);
    } else {
        AppHelper::removeHUD();
    }
}

void OrderVC::getnewStateWithName(const std::string& name, const std::string& par) {
    loadDataWithPar(par, "", "", "", "", name, "commUpStat");
}

void OrderVC::commandFailed() {
    AppHelper::removeHUD();
    Banner::showError(kSendFailed);
}

void OrderVC::sendFailed() {
    commandFailed();
    putSwitchBack();
}

void OrderVC::stateStoreFailed() { Banner::showError(kSendFailed); }

void OrderVC::qrCodeFailed() { Banner::showError("获取二维码失败！"); }

void OrderVC::showSavedOrUpdated() const { Banner::showInfo(dormant() ? kSaved : kUpdated); }

void OrderVC::setLabel(const std::shared_ptr<Label>& label, const std::string& text) const {
    if (label) label->setText(text);
}

void OrderVC::showWeChatPrompt() {
    auto alert = platform::ui::AlertView::create("温馨提示", std::string("该账号还未绑定微信，是否绑定微信？"),
                                                 weakSelf<platform::ui::AlertViewDelegate>(), "取消", {"确定"});
    alert->setTag(kWeChatPromptTag);
    alert->show();
}

void OrderVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    alertViewClickedButtonAtIndex(alertView, buttonIndex);
    alertViewDidDismissWithButtonIndex(alertView, buttonIndex);
}

void OrderVC::storeChannels() {
    pending_.name = "ZDKQ";
    loadDataWithPar(pending_.pars, "", "", "", "", "ZDKQ", "commUpCarID");
}

void OrderVC::vibrationAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        sendFailed();
        return;
    }
    if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commZD", pending_.types));
    } else {
        const bool switchedOn = switchZD_ && switchZD_->isOn();
        pending_.name = switchedOn ? "ZDKQ" : "ZDGB";
        AppHelper::removeHUD();
        if (CommandDelivery::storesVibrationState(*car_)) {
            zdName_ = "ZD";
            getnewStateWithName(pending_.name, pending_.pars);
        }
        if (CommandDelivery::meetsChannelStoreCondition(*car_) && switchedOn) storeChannels();
        Banner::showInfo(kSaved);
    }
    setLabel(vibrationAlarmLab_, alarm_.markStr);
}

void OrderVC::setWorkModeLabel() {
    if (car_->get(Car::model) == "ZE03Dudiz") {
        const long long t = std::atoll(pending_.time.c_str());
        std::string text;
        if (pending_.mode == "2") {
            text = t <= 71 ? pending_.time + "小时更新一次" : std::to_string(t / 24) + "天更新一次";
        } else {
            text = t <= 59 ? pending_.time + "分钟更新一次" : std::to_string(t / 60) + "小时更新一次";
        }
        setLabel(workingModeLab_, text);
        return;
    }
    setWorkTypeLabel();
}

void OrderVC::setWorkTypeLabel() {
    if (workType_ == 99) {
        setLabel(workingModeLab_, "实时定位");
    } else if (workType_ == 1 || workType_ == 3 || workType_ == 6 || workType_ == 12 || workType_ == 24) {
        setLabel(workingModeLab_, std::to_string(workType_) + "小时更新一次");
    }
}

void OrderVC::workModeAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        commandFailed();
        return;
    }
    const std::string model = car_->get(Car::model).value_or("");
    if (!dormant()) {
        if (flagZD_ != 1 && takesWorkModeAtOnce(*car_)) {
            AppHelper::removeHUD();
            Banner::showInfo(kUpdated);
        } else {
            startPoll(CommandDelivery::feedbackName(*car_, "commGZ", ""));
        }
    } else {
        AppHelper::removeHUD();
        if (model == "H1") {
            pending_.name = "GZ";
            pending_.pars = workType_ == 99 ? "1" : "3";
            getnewStateWithName("GZ", pending_.pars);
        }
        Banner::showInfo(kSaved);
    }
    setWorkModeLabel();
    getInfoRefresh();
}

void OrderVC::sleepAnswer(const GpsEnvelope& answer) {
    if (answer.result() == "1") {
        startPoll(CommandDelivery::feedbackName(*car_, "commXM", pending_.types));
        return;
    }
    sendFailed();
}

void OrderVC::restartAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        commandFailed();
    } else if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commCQ", ""));
    } else {
        AppHelper::removeHUD();
        Banner::showInfo(kSaved);
    }
}

void OrderVC::ownerNumberAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        commandFailed();
    } else if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commSOS", pending_.type));
    } else {
        setLabel(phoneNumberLab_, markPhoneStr_);
        AppHelper::removeHUD();
        loadDataWithPar("", pending_.type, "", "", "", "", "commUpTel");
    }
}

void OrderVC::remoteCutAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        sendFailed();
    } else if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commYL", pending_.type));
    } else {
        AppHelper::removeHUD();
        pending_.name = pending_.type == "DY" ? "YLDY" : pending_.type == "HF" ? "YLHF" : pending_.name;
        loadDataWithPar("", "", "", "", "", pending_.name, "commUpStat");
    }
}

void OrderVC::powerCutAlarmAnswer(const GpsEnvelope& answer) {
    if (answer.result() == "0") {
        AppHelper::removeHUD();
        Banner::showError("更新失败，网络通讯异常");
        putSwitchBack();
    } else if (answer.result() != "1") {
        sendFailed();
    } else if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commDD", pending_.type));
    } else {
        AppHelper::removeHUD();
        pending_.name = pending_.type == "KQ" ? "DDKQ" : "DDGB";
        loadDataWithPar("", "", "", "", "", pending_.name, "commUpStat");
    }
}

std::string OrderVC::listenStateName() const {
    if (contentTag2_ == "仅车主号码监听") return "JTMSONE";
    if (contentTag2_ == "任意号码监听") return "JTMSTWO";
    return "JTGB";
}

void OrderVC::listenAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") {
        commandFailed();
    } else if (!dormant()) {
        startPoll(CommandDelivery::feedbackName(*car_, "commJT", pending_.type));
    } else {
        AppHelper::removeHUD();
        loadDataWithPar("", "", "", "", "", listenStateName(), "commUpStat");
        setLabel(monitorModeLab_, contentTag2_);
    }
}

void OrderVC::ownerNumberStoreAnswer(const GpsEnvelope& answer) {
    AppHelper::removeHUD();
    if (answer.result() != "1" && answer.result() != "3") {
        Banner::showError(kSendFailed);
        return;
    }
    showSavedOrUpdated();
    getInfoRefresh();
    setLabel(phoneNumberLab_, markPhoneStr_);
}

void OrderVC::stateStoreAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") return;
    showSavedOrUpdated();
    setLabel(vibrationAlarmLab_, alarm_.markStr);
    if (zdName_ == "ZD" && alarm_.flags.wx && wxbd_ == "0") showWeChatPrompt();
}

void OrderVC::channelStoreAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") return;
    getInfoRefresh();
    showSavedOrUpdated();
    setLabel(vibrationAlarmLab_, alarm_.markStr);
}

void OrderVC::weChatReadAnswer(const GpsEnvelope& answer) {
    if (answer.result() == "1") {
        for (const auto& item : answer.items()) {
            if (auto wxbd = item.text("wxbd")) wxbd_ = *wxbd;
        }
    }
    weChatReadEnded();
}

void OrderVC::weChatReadEnded() {
    loadDataWithPar(pending_.pars, pending_.types, pending_.isSend, "", "", "", "commZD");
}

void OrderVC::qrCodeAnswer(const GpsEnvelope& answer) {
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
    if (auto nav = navigationController()) nav->pushViewController(binding, true);
}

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
    if (alarm_.csKG == "1" && switchCS_) switchCS_->setOn(true);
}

void OrderVC::geofenceRead(const GpsEnvelope& answer) {
    logServerFault(answer, "selWL");
    alarm_.geofenceRead(answer);
    if (AlarmSettings::fills(answer) && alarm_.wlKG == "1" && switchWL_) switchWL_->setOn(true);
}

void OrderVC::areaRead(const GpsEnvelope& answer) {
    logServerFault(answer, "selQY");
    alarm_.areaRead(answer);
    if (!AlarmSettings::fills(answer)) return;
    if (switchQY_) switchQY_->setOn(alarm_.qyaco == "1");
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
            screen.alarm_.isia = "1";
            if (screen.switchCS_) screen.switchCS_->setOn(aco == "1");
        },
        &OrderVC::overspeedSaveFailed);
}

void OrderVC::overspeedSaveFailed() {
    commandFailed();
    putOverspeedSwitchBack();
}

void OrderVC::putOverspeedSwitchBack() {
    if (!switchCS_ || switchCS_->isOn() == csBefore_) return;
    switchCS_->setOn(csBefore_);
    alarm_.aco = csBefore_ ? "1" : "0";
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
            screen.alarm_.isia = "1";
            if (thenGeofenceEditor) screen.pushGeofenceEditor();
        },
        &OrderVC::commandFailed);
}

void OrderVC::pushGeofenceEditor() {
    if (auto nav = navigationController()) navigation().openGeofenceEditor(nav, car_);
}

void OrderVC::judgeButton() {
    request("upBtnWL", {{"t_id", car_->get(Car::t_id).value_or("")}, {"aco", alarm_.wlKG}},
            car_->get(Car::t_id).value_or(""), &OrderVC::fenceAlarmSaved, &OrderVC::fenceAlarmSaveFailed);
}

void OrderVC::fenceAlarmSaved(const GpsEnvelope& answer) {
    logServerFault(answer, "upBtnWL");
    if (answer.result() == "1") {
        Banner::showInfo("指令下发成功");
        return;
    }
    // "500" or an unknown answer saved nothing either: the switch must not claim otherwise.
    Banner::showError("指令下发失败");
    if (switchWL_) switchWL_->setOn(wlBefore_);
    alarm_.wlKG = wlBefore_ ? "1" : "0";
}

void OrderVC::fenceAlarmSaveFailed() {
    Banner::showError(kNetworkError);
    if (switchWL_) switchWL_->setOn(wlBefore_);
    alarm_.wlKG = wlBefore_ ? "1" : "0";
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
            screen.alarm_.isqy = "1";
            if (screen.switchQY_) screen.switchQY_->setOn(aco == "1");
        },
        &OrderVC::areaSaveFailed);
}

void OrderVC::areaSaveFailed() {
    commandFailed();
    if (switchQY_) switchQY_->setOn(qyBefore_);
    alarm_.qyaco = qyBefore_ ? "1" : "0";
}

void OrderVC::switchAction5(platform::ui::Switch& sender) {
    if (sender.isOn()) {
        alarm_.aco = "1";
        openOverspeedDialogFrom(false);
        return;
    }
    alarm_.aco = "0";
    csBefore_ = true;
    loadDataWithIscs("1", "0", alarm_.speedString);
}

void OrderVC::switchAction6(platform::ui::Switch& sender) {
    if (!alarm_.fenceStored()) {
        sender.setOn(false);
        QNBUTL::alert("请先设置围栏");
        return;
    }
    alarm_.wlKG = sender.isOn() ? "1" : "0";
    wlBefore_ = !sender.isOn();
    judgeButton();
}

void OrderVC::switchAction7(platform::ui::Switch& sender) {
    if (sender.isOn()) {
        alarm_.qyaco = "1";
        if (AlarmSettings::characters(alarm_.qyStr) < 2) {
            chooseArea(false);
            return;
        }
    } else {
        alarm_.qyaco = "0";
    }
    qyBefore_ = !sender.isOn();
    loadDataWithIsqy(alarm_.isqy, alarm_.qyaco, alarm_.qytype, alarm_.kqyStr);
}

void OrderVC::chooseArea(bool switchStoodOn) {
    qyBefore_ = switchStoodOn;
    openRegionPicker();
}

void OrderVC::areaChoice(const std::string& province, const std::string& city, const std::string& district) {
    const std::string shown = alarm_.areaChoice(province, city, district);
    loadDataWithIsqy(alarm_.isqy, alarm_.qyaco, alarm_.qytype, alarm_.kqyStr);
    setLabel(qyAlarmLab_, shown);
}

void OrderVC::regionPickerCancelled() {
    if (!switchQY_ || switchQY_->isOn() == qyBefore_) return;
    switchQY_->setOn(qyBefore_);
    alarm_.qyaco = qyBefore_ ? "1" : "0";
}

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
    return keepChannelRows(AlarmDialogs::customOldSOSDialog(alarm_.flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> OrderVC::customSOSDialog() {
    return keepChannelRows(AlarmDialogs::customSOSDialog(alarm_.flags, optionTapped()));
}

std::shared_ptr<platform::ui::View> OrderVC::customSOSDialog2() {
    return keepChannelRows(AlarmDialogs::customSOSDialog2(alarm_.flags, optionTapped()));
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
            putOverspeedSwitchBack();
        }
    } else if (tag == kAlarmContactDialogTag && confirmed) {
        contactConfirmed();
    }
}

void OrderVC::alarmModeConfirmed(int tag) {
    channelReadsBeforeChoice_ = channelReadsSent_;
    const AlarmChannels::Choice choice =
        tag == kIotAlarmModeDialogTag ? AlarmChannels::judgeText106(alarm_.flags) : AlarmChannels::judgeText(alarm_.flags);
    alarm_.flagCount = choice.flagCount;
    alarm_.flagcd = choice.flagcd;
    alarm_.markStr = choice.text;
    setLabel(vibrationAlarmLab_, choice.text);
    if (!switchZD_ || !switchZD_->isOn()) return;
    pending_.pars = AlarmChannels::judgePar(alarm_.markStr);
    pending_.urls = "selWXBD";
    pending_.isSend = judgeIssend();
    pending_.types = "KQ";
    if (alarm_.flagCount == 0) {
        Banner::showError("必须选择一种报警方式！");
        return;
    }
    if (tag == kAlarmModeDialogTag) {
        const bool chargedChannel = alarm_.flagcd == 1;
        flagZD_ = chargedChannel && takesWorkModeAtOnce(*car_) ? 1 : 0;
    }
    loadDataWithPar(pending_.pars, "KQ", pending_.isSend, "", "", "", "selWXBD");
}

void OrderVC::overspeedConfirmed() {
    const std::string limit = cellcs_ && cellcs_->speedtf() ? cellcs_->speedtf()->text() : std::string();
    if (auto refusal = alarm_.overspeedRefusal(limit)) {
        putOverspeedSwitchBack();
        QNBUTL::alert(*refusal);
        return;
    }
    loadDataWithIscs(alarm_.isia, alarm_.aco, limit);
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
    if (auto refusal = AlarmSettings::contactRefusal(phone, email)) {
        QNBUTL::alert(*refusal);
        return;
    }
    loadPhoneandemail();
}

// ---- Re-reading the device -------------------------------------------------------------------

void OrderVC::getInfoRefresh() {
    const std::string sn = car_->get(Car::sn).value_or("");
    request("selTerGZ", {{"sn", sn}}, sn, &OrderVC::refreshAnswer, &OrderVC::readFailed);
}

void OrderVC::refreshAnswer(const GpsEnvelope& answer) {
    if (answer.result() != "1") return;
    for (const auto& item : answer.items()) car_ = Car::carWithItem(item, Car::Answer::live);
}


// ---- The feedback poll -----------------------------------------------------------------------

void OrderVC::startPoll(const std::string& feedbackName) {
    myDictionary_ = {{"name", feedbackName}, {"sn", car_->get(Car::sn).value_or("")}};
    stopPoll();
    ++poll_;
    std::weak_ptr<OrderVC> weak = self();
    timer_ = platform::mainLoop().scheduleTimer(
        std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(kPollPeriodSeconds)), true,
        [weak] {
            if (auto screen = weak.lock()) screen->getSelectFB();
        });
    getSelectFB();
}

void OrderVC::stopPoll() {
    if (!timer_) return;
    timer_->invalidate();
    timer_ = nullptr;
}

void OrderVC::getSelectFB() {
    zdName_.clear();
    const std::string& sn = myDictionary_["sn"];
    const unsigned long long poll = poll_;
    std::weak_ptr<OrderVC> weak = self();
    GpsApiClient::requestMethod(
        "selFeedback", {{"sn", sn}, {"cname", myDictionary_["name"]}, {"jm", GpsApiClient::jmWithFields({sn})}},
        [weak, poll](GpsEnvelope answer) {
            if (auto screen = weak.lock()) screen->feedbackAnswer(poll, answer);
        },
        [weak, poll](platform::net::Error) {
            if (auto screen = weak.lock()) screen->feedbackFailed(poll);
        });
}

void OrderVC::feedbackFailed(unsigned long long poll) {
    if (poll != poll_ || !timer_) return;
    stopPoll();
    commandFailed();
}

void OrderVC::feedbackAnswer(unsigned long long poll, const GpsEnvelope& answer) {
    if (poll != poll_ || !timer_) return;
    const std::string result = answer.result().value_or("");
    if (result == "1") {
        AppHelper::removeHUD();
        stopPoll();
        confirm();
    } else if (flag_ == 3) {
        AppHelper::removeHUD();
        stopPoll();
        if (result == "4") {
            Banner::showInfo(kNotLocated);
        } else if (result == "3") {
            Banner::showInfo(kAlreadyThere);
        } else {
            resend();
        }
    } else if (flag_ == 6) {
        AppHelper::removeHUD();
        if (result == "0" || result == "2") Banner::showError("发送指令失败，请稍后再试，或检查终端是否正常");
        if (result == "3") Banner::showInfo(kAlreadyThere);
        if (result == "4") Banner::showInfo(kNotLocated);
        flag_ = 1;
        stopPoll();
    }
    ++flag_;
}

void OrderVC::resend() {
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
        setLabel(monitorModeLab_, contentTag2_);
    }
}

void OrderVC::confirm() {
    const std::string urls = pending_.urls;
    if (urls == "commZD") {
        zdName_ = "ZD";
        if (CommandDelivery::storesVibrationState(*car_)) {
            setLabel(vibrationAlarmLab_, alarm_.markStr);
            pending_.name = pending_.types == "GB" ? "ZDGB" : "ZDKQ";
            getnewStateWithName(pending_.name, pending_.pars);
        } else if (alarm_.flags.wx && wxbd_ == "0") {
            showWeChatPrompt();
        }
        showSavedOrUpdated();
        if (CommandDelivery::meetsChannelStoreCondition(*car_) && switchZD_ && switchZD_->isOn()) storeChannels();
    } else if (urls == "commGZ") {
        if (car_->get(Car::model) == "H1") {
            pending_.name = "GZ";
            pending_.pars = workType_ == 99 ? "1" : "3";
            getnewStateWithName("GZ", pending_.pars);
        }
        setWorkTypeLabel();
        Banner::showInfo(kUpdated);
    } else if (urls == "commXM" || urls == "commCQ") {
        Banner::showInfo(kUpdated);
    } else if (urls == "commSOS") {
        setLabel(phoneNumberLab_, markPhoneStr_);
        const bool cleared = pending_.content.empty();
        for (platform::ui::Control* control : {static_cast<platform::ui::Control*>(switchZD_.get()),
                                               static_cast<platform::ui::Control*>(switchDD_.get()),
                                               static_cast<platform::ui::Control*>(switchSD_.get()),
                                               static_cast<platform::ui::Control*>(btn1_.get()),
                                               static_cast<platform::ui::Control*>(btn2_.get())}) {
            if (control) control->setEnabled(!cleared);
        }
        loadDataWithPar("", pending_.type, "", "", "", "", "commUpTel");
    } else if (urls == "commYL") {
        pending_.name = pending_.type == "HF" ? "YLHF" : "YLDY";
        getnewStateWithName(pending_.name, "");
    } else if (urls == "commDD") {
        pending_.name = pending_.type == "KQ" ? "DDKQ" : "DDGB";
        getnewStateWithName(pending_.name, "");
    } else if (urls == "commJT") {
        pending_.name = listenStateName();
        getnewStateWithName(pending_.name, "");
        setLabel(monitorModeLab_, contentTag2_);
    }
}

// ---- The command switches and buttons --------------------------------------------------------

void OrderVC::sendSwitchCommand(const std::string& url, int tags, const std::string& type) {
    flag_ = 1;
    tags_ = tags;
    pending_.urls = url;
    pending_.type = type;
    pending_.isSend = judgeIssend();
    loadDataWithPar("", type, pending_.isSend, "", "", "", url);
}

void OrderVC::switchAction1(platform::ui::Switch& sender) {
    const bool on = sender.isOn();
    flag_ = 1;
    pending_.urls = "commZD";
    pending_.pars = AlarmChannels::judgePar(vibrationAlarmLab_ ? vibrationAlarmLab_->text() : std::string());
    pending_.isSend = judgeIssend();
    showVibrationRow(on);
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
        const int place = judgeindex() >= 0 ? judgeindex() : flagstu_;
        if (place < 0) return;
        const auto at = std::min(static_cast<std::size_t>(place), setupArr_.size());
        setupArr_.insert(setupArr_.begin() + static_cast<std::ptrdiff_t>(at), "震动报警");
    } else {
        setupArr_.erase(it);
    }
    tableView_->reloadData();
}

void OrderVC::switchAction2(platform::ui::Switch& sender) {
    sendSwitchCommand("commDD", sender.isOn() ? 200 : 201, sender.isOn() ? "KQ" : "GB");
}

void OrderVC::switchAction3(platform::ui::Switch& sender) {
    if (!sender.isOn()) {
        sendSwitchCommand("commYL", 4, "HF");
        return;
    }
    flag_ = 1;
    pending_.urls = "commYL";
    tags_ = 3;
    showDialog(customOilDialog(), kCutOffDialogTag);
}

void OrderVC::switchAction4(platform::ui::Switch& sender) {
    const bool on = sender.isOn();
    flag_ = 1;
    tags_ = on ? 300 : 301;
    pending_.urls = "commXM";
    pending_.pars.clear();
    pending_.types = on ? "KQ" : "GB";
    pending_.isSend = judgeIssend();
    loadDataWithPar("", pending_.types, pending_.isSend, "", "", "", "commXM");
}

// The switch of a command that did not go out shows the state the device still has.
void OrderVC::putSwitchBack() {
    struct SwitchTags {
        const char* url;
        std::shared_ptr<platform::ui::Switch> OrderVC::*field;
        int onTag, offTag;
    };
    static constexpr std::array<SwitchTags, 4> kSwitches = {{{"commZD", &OrderVC::switchZD_, 100, 101},
                                                             {"commDD", &OrderVC::switchDD_, 200, 201},
                                                             {"commYL", &OrderVC::switchDY_, 3, 4},
                                                             {"commXM", &OrderVC::switchSD_, 300, 301}}};
    for (const auto& entry : kSwitches) {
        if (pending_.urls != entry.url || (tags_ != entry.onTag && tags_ != entry.offTag)) continue;
        const bool wasOn = tags_ == entry.offTag;
        if (const auto& control = this->*entry.field) control->setOn(wasOn);
        if (entry.field == &OrderVC::switchZD_) showVibrationRow(wasOn);
    }
}

void OrderVC::btnClickde(int tag) {
    if (AlarmDialogs::channelOfTag(tag)) {
        toggleChannel(tag);
    } else if (WorkModeOptions::workTypeOfTag(tag)) {
        chooseWorkOption(tag);
    } else if (tag == kRestartButtonTag) {
        sendSwitchCommand("commCQ", 2, "CQ");
    } else if (tag == kSleepButtonTag) {
        const std::string level = dormancyModelLab_ ? dormancyModelLab_->text() : std::string();
        const std::string par = level == "正常模式" ? "0" : level == "一般休眠" ? "1" : level == "深度休眠" ? "2" : "";
        if (par.empty()) {
            Banner::showError("请先选择休眠模式");
            return;
        }
        flag_ = 1;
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
    bool& chosen = alarm_.flags.*AlarmDialogs::channelOfTag(tag);
    chosen = !chosen;
    for (const auto& row : channelRows_) {
        if (row.button->tag() == tag) row.setChosen(chosen);
    }
}

void OrderVC::chooseWorkOption(int tag) {
    if (WorkModeOptions::refusedWhileTampered(tag) && WorkModeOptions::tamperSwitchOpen(*car_)) {
        playerAlertView_ = showDialog(fangcaiPlayer(), kTamperVideoDialogTag, {"取消"});
        return;
    }
    workType_ = *WorkModeOptions::workTypeOfTag(tag);
    for (const auto& row : workRows_) row.setChosen(row.button && row.button->tag() == tag);
}

std::shared_ptr<TamperVideoView> OrderVC::fangcaiPlayer() {
    auto content = std::make_shared<TamperVideoView>();
    movie_ = content->movie();
    std::weak_ptr<OrderVC> weak = self();
    std::weak_ptr<platform::ui::View> movie = movie_;
    content->play([weak, movie] {
        auto screen = weak.lock();
        auto played = movie.lock();
        if (screen && played) screen->myMovieFinishedCallback(played);
    });
    return content;
}

void OrderVC::myMovieFinishedCallback(const std::shared_ptr<platform::ui::View>& movie) {
    // The end of an earlier video leaves a later dialog alone.
    if (movie != movie_) return;
    movie_->removeFromSuperview();
    movie_ = nullptr;
    if (playerAlertView_) playerAlertView_->close();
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
    flag_ = 1;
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
        if (switchDY_) switchDY_->setOn(false);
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
        pending_.mode = ThreeDayAlert::isMinuteTag(*chosen) ? "1" : "2";
        pending_.time = ThreeDayAlert::standbyTime(*chosen);
    } else if (workType_ == WorkModeOptions::kRealTime) {
        pending_.mode = "1";
        pending_.time.clear();
    } else if (workType_ == WorkModeOptions::kNone) {
        if (pending_.time.empty()) {
            Banner::showError("请选择工作模式");
            return;
        }
        pending_.mode = "3";
    } else {
        pending_.mode = "3";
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
    const bool switchUsable = switchZD_ && switchZD_->isEnabled();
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
    flag_ = 1;
    pending_.urls = "commJT";
    pending_.type = CommandDialogRules::listenType(contentTag2_);
    pending_.isSend = judgeIssend();
    loadDataWithPar("", pending_.type, pending_.isSend, "", "", "", "commJT");
}

}  // namespace tracker
