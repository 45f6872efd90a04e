/*
 * Shows one device's data as titled rows. On load it takes the car from the container hand-over,
 * starts following the shared device record and shows preliminary rows. It then asks for
 * "getTerminalBySnB", and every appearance asks again. Each read takes a ticket from reads_, and
 * only the latest ticket's answer or failure counts. An accepted answer goes to the device record
 * and replaces car_, and the rows are rebuilt as answered. Changes to the record from elsewhere
 * are written into car_ and shown again. Whether the SIM is an IoT card decides which rows act and
 * how.
 */
#include "devices/MessageVC.h"

#include "devices/EditMessageViewController.h"
#include "devices/SMSRechargeVC.h"
#include "platform/core/Preferences.h"
#include "platform/kits/PhoneServices.h"
#include "platform/ui/Banner.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/XRControl.h"

namespace tracker {

namespace {

using platform::ui::Rect;

constexpr const char* kLoadingGif = "努力加载小动画@2x.gif";
constexpr double kNavigationArea = 64;
// Subtracted from the table height only when boundFlag_ is 1.
constexpr double kContainerBar = 49;

// True only for a RID of "9"; a missing RID gives false. It blocks editing and calling.
bool isDemoAccount() { return platform::preferences().get("RID") == "9"; }

}  // namespace

// Twin keeps only a reference to its rows, so the rows object passed must outlive the screen.
MessageVC::MessageVC() : MessageVC(Twin{DeviceInformationRows::tabTwin(), "加载失败,网络通讯异常", true}) {}

MessageVC::MessageVC(Twin twin) : twin_(std::move(twin)) {
    navigationItem().setTitleView(AppHelper::setTitleView("设备信息"));
}

std::string MessageVC::recordSim() const { return car_ ? car_->get(Car::sim).value_or(std::string()) : std::string(); }

bool MessageVC::isIotCard() const { return DeviceInformationRows::isIotCard(recordSim()); }

void MessageVC::viewDidLoad() {
    handOver_ = ContainerHandOver::of(*this);
    const auto grey = platform::ui::Color::rgb255(229, 229, 229);
    // Without a car from the hand-over, car_ keeps any value from setCar, boundFlag_ stays 0 and
    // the background is left unchanged.
    if (handOver_.car) {
        car_ = handOver_.car;
        boundFlag_ = 1;
        view()->setBackgroundColor(grey);
    }
    platform::ui::GifHud::setGifWithImageName(kLoadingGif);
    // With a car on a 667-point-high screen the table is 667 − 64 − 49 = 554 high; without one it
    // is 603.
    const double height = platform::ui::screen().size.height - kNavigationArea - (boundFlag_ == 1 ? kContainerBar : 0);
    // Following starts before the table exists, which is why deviceMoved checks for the table.
    followDevice();
    showPreliminaryRows(grey, height);
    // If viewWillAppear follows load it asks again. The earlier read then becomes stale and only
    // the later answer counts.
    getTrackDataServer();
}

void MessageVC::viewWillAppear(bool) { getTrackDataServer(); }

void MessageVC::showPreliminaryRows(platform::ui::Color background, double height) {
    if (car_) rows_ = DeviceInformationRows::preliminary(*car_, isIotCard(), twin_.rows);
    rowsAnswered_ = false;
    // A second call replaces the old table rather than stacking another one on top.
    if (messageTView_) messageTView_->removeFromSuperview();
    messageTView_ = std::make_shared<platform::ui::TableView>(Rect{0, 0, view()->frame().width, height});
    messageTView_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    messageTView_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    messageTView_->setBackgroundColor(background);
    // An empty footer: no separator lines below the last row.
    auto footer = std::make_shared<platform::ui::View>();
    footer->setBackgroundColor(platform::ui::Color::clear());
    messageTView_->setTableFooterView(footer);
    view()->addSubview(messageTView_);
}

void MessageVC::getTrackDataServer() {
    // Without a car there is no sn to ask by, so nothing is sent and no overlay shows.
    if (!car_) return;
    if (twin_.showsOverlay) platform::ui::GifHud::showWithOverlay();
    const std::string sn = car_->get(Car::sn).value_or(std::string());
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("getTerminalBySnB");
    args->setSoapParams(SoapParams{{"sn", sn}, {"jm", GpsApiClient::jmWithFields({sn})}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    // Both are held weakly, so an answer that arrives after either is gone is dropped.
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    std::weak_ptr<MessageVC> weak = std::static_pointer_cast<MessageVC>(shared_from_this());
    // readAnswered and readFailed act only when this is still the latest ticket taken.
    const RecordTicket asked = reads_.next();
    request->success(
        [weak, weakRequest, asked] {
            auto request = weakRequest.lock();
            auto me = weak.lock();
            if (request && me) me->readAnswered(asked, *request);
        },
        [weak, asked] {
            if (auto me = weak.lock()) me->readFailed(asked);
        });
}

void MessageVC::readAnswered(RecordTicket asked, ASIServiceHTTPRequest& request) {
    if (!reads_.isLatest(asked)) return;
    auto result = request.ServiceResult();
    // A request the service marks as failed takes the same path as a network failure.
    if (!result->success()) return readFailed(asked);
    result->xmlParse().setDataSource(result->filterXml());
    const auto parsed = result->xmlParse().soapMessageResultXml("getTerminalBySnB");
    const auto* answer = std::get_if<std::shared_ptr<Car>>(&parsed);
    // An accepted answer without the device's record leaves the screen as it was.
    if (!answer || !*answer || !result->xmlParse().getSingleNode("//Terminal")) return readFailed(asked);
    // The overlay is dismissed only once the answer is accepted; a rejected answer dismisses it in
    // readFailed.
    if (twin_.showsOverlay) platform::ui::GifHud::dismiss();
    if (device_) device_->read(asked, **answer, Car::Answer::soapTerminalSingle);
    answered(*answer);
}

void MessageVC::readFailed(RecordTicket asked) {
    if (!reads_.isLatest(asked)) return;
    if (twin_.showsOverlay) platform::ui::GifHud::dismiss();
    platform::ui::Banner::showError(twin_.failureText);
}

void MessageVC::answered(std::shared_ptr<Car> answer) {
    car_ = std::move(answer);
    rowsAnswered_ = true;
    showRows();
}

void MessageVC::showRows() {
    // Titles and values follow the one card kind of the record, so they always match.
    rows_ = rowsAnswered_ ? DeviceInformationRows::answered(*car_, isIotCard(), twin_.rows)
                          : DeviceInformationRows::preliminary(*car_, isIotCard(), twin_.rows);
    // The hook runs only for answered rows, after they are built and before the table reloads.
    if (rowsAnswered_) recordAnswered();
    messageTView_->reloadData();
}

void MessageVC::followDevice() {
    if (!car_) return;
    device_ = SharedRecords::device(car_->get(Car::sn).value_or(std::string()));
    device_->hold(*car_);
    std::weak_ptr<MessageVC> weak = std::static_pointer_cast<MessageVC>(shared_from_this());
    // The watch is kept in deviceWatch_ and holds the screen weakly.
    deviceWatch_ = device_->watch([weak] {
        if (auto me = weak.lock()) me->deviceMoved();
    });
}

void MessageVC::deviceMoved() {
    device_->writeInto(*car_);
    // Before load there are no rows to show it in.
    if (messageTView_) showRows();
}

int MessageVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(rows_.titles.size());
}

std::shared_ptr<platform::ui::TableViewCell> MessageVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                       platform::ui::IndexPath ip) {
    using namespace platform::ui;
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        auto title = std::make_shared<Label>(Rect{10, 5, 120, 35});
        title->setTag(kTitleTag);
        cell->contentView()->addSubview(title);
        auto value = std::make_shared<Label>(Rect{120, 5, 200, 35});
        value->setTag(kValueTag);
        value->setNumberOfLines(0);
        cell->contentView()->addSubview(value);
    }
    const auto row = static_cast<std::size_t>(ip.row);
    std::static_pointer_cast<Label>(cell->viewWithTag(kTitleTag))->setText(rows_.titles[row]);
    std::static_pointer_cast<Label>(cell->viewWithTag(kValueTag))->setText(rows_.values[row]);
    const bool iot = isIotCard();
    // Row 3 always shows a disclosure and row 4 only for a non-IoT SIM. These are the same rows
    // tableViewDidSelectRowAtIndexPath acts on.
    const bool disclosed = ip.row == 3 || (!iot && ip.row == 4);
    cell->setAccessoryType(disclosed ? TableViewCellAccessoryType::DisclosureIndicator : TableViewCellAccessoryType::None);
    // A reused cell may still carry the recharge icon from another row, so it is removed before
    // deciding again.
    if (auto old = cell->viewWithTag(kRechargeTag)) old->removeFromSuperview();
    if (iot && ip.row == 5 && offersRecharge()) {
        auto image = std::make_shared<ImageView>(Rect{view()->frame().width - 40, 7, 30, 30}, "chong.png");
        image->setTag(kRechargeTag);
        cell->contentView()->addSubview(image);
    }
    return cell;
}

void MessageVC::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) {
    table.deselectRowAtIndexPath(ip, true);
    std::vector<std::string> buttons{"复制IMEI"};
    // For an IoT SIM, row 5 opens recharge when it is offered, and row 3 offers only the IMEI
    // copy. For other SIMs, rows 3 and 4 also offer a call to the record's SIM.
    if (isIotCard()) {
        if (ip.row == 5 && offersRecharge()) return openRecharge();
        if (ip.row != 3) return;
    } else {
        if (ip.row != 3 && ip.row != 4) return;
        buttons.push_back("拨打：" + recordSim());
    }
    platform::ui::ActionSheet::create(std::nullopt, weakSelf<platform::ui::ActionSheetDelegate>(), "取消", std::nullopt,
                                      std::move(buttons))
        ->show();
}

void MessageVC::actionSheet(platform::ui::ActionSheet& sheet, int buttonIndex) {
    // Cancel is checked first, whatever index the sheet gives it.
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    if (buttonIndex == 0) {
        platform::kits::phoneServices().copyToPasteboard(car_->get(Car::sn).value_or(std::string()));
        platform::ui::Banner::showInfo("复制成功");
    } else if (buttonIndex == 1 && !isIotCard()) {
        callPhone();
    }
}

void MessageVC::openRecharge() {
    auto nav = navigationController();
    if (!nav) return;
    const auto field = [&](Car::Field f) { return car_->get(f).value_or(std::string()); };
    nav->pushViewController(std::make_shared<SMSRechargeVC>("SMS", field(Car::tName), "", field(Car::sn),
                                                             field(Car::sim), std::nullopt, field(Car::t_id)),
                            true);
}

void MessageVC::editDeviceMessage() {
    if (isDemoAccount()) {
        platform::ui::Banner::showError("体验账户不能编辑设备");
        return;
    }
    // The edit screen gets the same Car object as car_, so saved values land in the Car this
    // screen shows.
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<EditMessageViewController>(car_), true);
}

void MessageVC::callPhone() {
    if (isDemoAccount()) {
        platform::ui::Banner::showError("体验账户不能拨打设备电话");
        return;
    }
    XRControl::dial(view(), recordSim());
}

}  // namespace tracker
