/*
 * Transfers the device in car_ to a sub-account of the signed-in account. viewDidLoad reads
 * UserName and UserID from preferences, builds a fixed three-row table whose last row holds the
 * shared receiver button, and starts getData. The selChildVip answer fills newlist_ through
 * listArrived, and buildPicker then places a sheet holding the picker just below the visible area.
 * The button raises the sheet, and picker rows set targetID_ and targetName_. The transfer item
 * checks the target and asks for confirmation, then getMoveDevice sends upTerChange under a
 * ChangeLedger entry; a "1" answer confirms the new owner in the shared device record and writes
 * it into car_.
 */
#include "devices/DeviceMoveVC.h"

#include <algorithm>

#include "devices/DeviceBarItems.h"
#include "devices/DeviceSoapCall.h"
#include "platform/core/Preferences.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Banner.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/WriteMethods.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// kLoadingGif becomes the HUD image before the first overlay appears.
constexpr const char* kLoadingGif = "努力加载小动画@2x.gif";
constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";
constexpr const char* kUnchosen = "请选择";
constexpr const char* kNoSubAccount = "无子账号";

// One SOAP request under the loading overlay; `answered` gets the accepted result.
void sendUnderOverlay(const std::string& method, SoapParams params,
                      std::function<void(ASIServiceResult&)> answered) {
    // The overlay is dismissed on both paths, and a failure shows the network-failure banner
    // without ever calling answered.
    platform::ui::GifHud::showWithOverlay();
    DeviceSoapCall::send(
        method, std::move(params),
        [answered = std::move(answered)](ASIServiceResult& result) {
            platform::ui::GifHud::dismiss();
            platform::ui::Banner::showInfo("加载完毕");
            answered(result);
        },
        [] {
            platform::ui::GifHud::dismiss();
            platform::ui::Banner::showError(kNetworkFailure);
        });
}

}  // namespace

void DeviceMoveVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("设备转移"));
    // Each bar item, button and answer captures the screen weakly, so a tap or answer that arrives
    // after the screen is gone is dropped.
    std::weak_ptr<DeviceMoveVC> weak = std::static_pointer_cast<DeviceMoveVC>(shared_from_this());
    navigationItem().setRightBarButtonItem(DeviceBarItems::whiteDoneItem("转移", [weak] {
        if (auto me = weak.lock()) me->showAlert();
    }));
    navigationItem().setLeftBarButtonItem(DeviceBarItems::backItem([weak] {
        if (auto me = weak.lock()) me->pop();
    }));
    // Row titles indexed by row number 0 to 2 when cells are made.
    nameList_ = {"当前账户：", "当前设备：", "接受账户："};
    auto& prefs = platform::preferences();
    accountName_ = prefs.get("UserName").value_or(std::string());
    userID_ = prefs.get("UserID").value_or(std::string());

    // The receiving account's button belongs to the screen: the picker writes the choice on it.
    button_ = std::make_shared<platform::ui::Button>(Rect{90, 5, 220, 35}, platform::ui::ButtonType::System);
    button_->setTag(2);
    button_->setTitle(kUnchosen);
    button_->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->pickerShow();
    });

    moveTView_ = std::make_shared<platform::ui::TableView>(view()->frame(), platform::ui::TableViewStyle::Grouped);
    moveTView_->setScrollEnabled(false);
    moveTView_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    moveTView_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    view()->addSubview(moveTView_);

    // Set before getData so the first overlay already uses this image.
    platform::ui::GifHud::setGifWithImageName(kLoadingGif);
    getData();
}

void DeviceMoveVC::pop() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Always three rows, matching nameList_.
int DeviceMoveVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) { return 3; }

std::shared_ptr<platform::ui::TableViewCell> DeviceMoveVC::tableViewCellForRowAtIndexPath(platform::ui::TableView&,
                                                                                          platform::ui::IndexPath ip) {
    using namespace platform::ui;
    // A new cell every time, never dequeued; kReuseIdentifier only labels it.
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto title = std::make_shared<Label>(Rect{10, 10, 95, 25});
    title->setTag(kTitleTag);
    title->setText(nameList_[static_cast<std::size_t>(ip.row)]);
    cell->contentView()->addSubview(title);
    // Row 2 gets the shared button_ rather than a fresh one, so the chosen account's title stays
    // on screen.
    if (ip.row == 2) {
        cell->contentView()->addSubview(button_);
        return cell;
    }
    auto button = std::make_shared<Button>(Rect{90, 5, 220, 35}, ButtonType::System);
    button->setTag(ip.row);
    // Row 0 shows the account name and row 1 the car's model, so car_ must be set before the table
    // asks for cells.
    button->setTitle(ip.row == 0 ? accountName_ : car_->get(Car::model).value_or(std::string()));
    cell->contentView()->addSubview(button);
    return cell;
}

void DeviceMoveVC::getData() {
    std::weak_ptr<DeviceMoveVC> weak = std::static_pointer_cast<DeviceMoveVC>(shared_from_this());
    // The request carries the account's own id, and jm is computed over that id alone.
    sendUnderOverlay("selChildVip", SoapParams{{"vip_id", userID_}, {"jm", GpsApiClient::jmWithFields({userID_})}},
                     [weak](ASIServiceResult& result) {
                         auto me = weak.lock();
                         if (!me) return;
                         const auto parsed = result.xmlParse().soapMessageResultXml("selChildVip");
                         // An answer that does not parse as a MoveDeviceList is treated as an
                         // empty list.
                         const auto* list = std::get_if<MoveDeviceList>(&parsed);
                         me->listArrived(list ? *list : MoveDeviceList());
                     });
}

// Example: entries [self, A, B] give newlist_ [A, B]; [self] alone gives the placeholder; an empty
// list leaves newlist_ empty. A null entry becomes a default MoveDevice.
void DeviceMoveVC::listArrived(const std::vector<std::shared_ptr<MoveDevice>>& list) {
    // The first entry is the account itself; a lone entry leaves only a placeholder without an id.
    newlist_.clear();
    if (list.size() == 1) {
        newlist_.push_back({kNoSubAccount, std::nullopt});
    } else {
        for (std::size_t i = 1; i < list.size(); ++i) newlist_.push_back(list[i] ? *list[i] : MoveDevice());
    }
    // The picker is built only once the list is in, so pickerSheet_ and picker_ stay null until
    // then.
    buildPicker();
}

void DeviceMoveVC::buildPicker() {
    using namespace platform::ui;
    const double width = view()->frame().width;
    // Just below what shows of the screen: under the opaque bar the view runs past the window's foot.
    const double visible = std::min(view()->frame().height, screen().size.height - view()->frame().y);
    pickerSheet_ = std::make_shared<View>(Rect{0, visible, width, kSheetHeight});
    std::weak_ptr<DeviceMoveVC> weak = std::static_pointer_cast<DeviceMoveVC>(shared_from_this());
    // The title and action are bound per button; each tap locks the screen and calls the given
    // member function on it.
    const auto sheetButton = [&](Rect frame, const char* title, void (DeviceMoveVC::*action)()) {
        auto button = std::make_shared<Button>(frame, ButtonType::System);
        button->setTitle(title);
        button->setBackgroundColor(Color::clear());
        button->addTarget(ControlEvent::TouchUpInside, [weak, action](Control&) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
        pickerSheet_->addSubview(button);
    };
    sheetButton({10, 5, 60, 30}, "取消", &DeviceMoveVC::pickerHideCancel);
    // The done button is placed from the screen's width, 70 points in from the right edge.
    sheetButton({screen().size.width - 70, 5, 60, 30}, "完成", &DeviceMoveVC::pickerHideOK);
    // The picker sits at y 30 inside the sheet, below the two buttons.
    picker_ = std::make_shared<PickerView>(Rect{0, 30, width, 220});
    picker_->setTag(kPickerTag);
    picker_->setDataSource(weakSelf<PickerViewDataSource>());
    picker_->setDelegate(weakSelf<PickerViewDelegate>());
    pickerSheet_->addSubview(picker_);
    // The sheet is added to the table view, so it moves along with the table rather than with the
    // view.
    moveTView_->addSubview(pickerSheet_);
}

int DeviceMoveVC::pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int) {
    return static_cast<int>(newlist_.size());
}

std::optional<std::string> DeviceMoveVC::pickerViewTitleForRowForComponent(platform::ui::PickerView&, int row, int) {
    // An entry without a name gives no title for its row.
    return newlist_[static_cast<std::size_t>(row)].accoutName;
}

void DeviceMoveVC::pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int) {
    // A row is taken the moment it is selected; cancel and done both only hide, so cancel keeps
    // the choice.
    choose(newlist_[static_cast<std::size_t>(row)]);
}

void DeviceMoveVC::choose(const MoveDevice& target) {
    targetID_ = target.vipID;
    targetName_ = target.accoutName.value_or(std::string());
    button_->setTitle(targetName_);
}

void DeviceMoveVC::pickerShow() {
    // A second tap while the sheet is up neither moves it again nor resets the choice.
    if (isPickerShow_) return;
    if (!newlist_.empty()) {
        // The first entry is preselected, so a target exists even if the user never scrolls; the
        // placeholder has no id, and showAlert rejects it.
        choose(newlist_.front());
    } else {
        button_->setTitle(kNoSubAccount);
    }
    if (picker_) picker_->setBackgroundColor(platform::ui::Color::rgb255(154, 154, 154));
    // Moves up by 280 - 40 = 240 and pickerHide moves down by the same amount, so repeated show
    // and hide return the sheet to its start.
    moveSheet(-(kSheetHeight - 40));
    isPickerShow_ = true;
}

void DeviceMoveVC::pickerHide() {
    if (!isPickerShow_) return;
    moveSheet(kSheetHeight - 40);
    isPickerShow_ = false;
}

void DeviceMoveVC::moveSheet(double dy) {
    // Before the list arrives nothing moves, though the caller still flips isPickerShow_.
    if (!pickerSheet_) return;
    // The sheet reaches its place once the move's time has passed.
    std::weak_ptr<platform::ui::View> sheet = pickerSheet_;
    // After kSheetMove the frame jumps by dy in one step; a sheet that is gone by then is skipped.
    platform::mainLoop().after(kSheetMove, [sheet, dy] {
        if (auto view = sheet.lock()) {
            auto frame = view->frame();
            frame.y += dy;
            view->setFrame(frame);
        }
    });
}

void DeviceMoveVC::showAlert() {
    // Only a sub-account with an id of its own can receive the device.
    if (!targetID_ || targetID_->empty() || *targetID_ == userID_) {
        platform::ui::Banner::showError("请选择转移子账号");
        return;
    }
    platform::ui::AlertView::create("转移提示", "您确定要转移吗？", weakSelf<platform::ui::AlertViewDelegate>(), "关闭",
                                    {"确定"})
        ->show();
}

void DeviceMoveVC::alertView(platform::ui::AlertView& alert, int buttonIndex) {
    // Any button but the cancel button starts the transfer.
    if (buttonIndex != alert.cancelButtonIndex()) getMoveDevice();
}

void DeviceMoveVC::getMoveDevice() {
    const std::string target = targetID_.value_or(std::string());
    const std::string tid = car_->get(Car::t_id).value_or(std::string());
    // The new owner as written into the record: vip_id gets the target's id, parent its name.
    const DeviceFields owner{{Car::vip_id, target}, {Car::parent, targetName_}};
    auto device = SharedRecords::device(car_->get(Car::sn).value_or(std::string()));
    // Taken before sending, so confirm applies exactly this transfer's change to the owner.
    const RecordTicket sent = recordTicket();
    std::weak_ptr<DeviceMoveVC> weak = std::static_pointer_cast<DeviceMoveVC>(shared_from_this());
    // jm is computed over the target id and t_id, in that order.
    SoapParams params{{"vip_id", target}, {"t_id", tid}, {"jm", GpsApiClient::jmWithFields({target, tid})}};
    // The user knows the device by its name, not by the id the request carries: the name the
    // service holds it by once the answers are in.
    const auto change = ChangeLedger::open(WriteMethods::subject("upTerChange", params),
                                           WriteMethods::named(car_->get(Car::tName).value_or(tid), "upTerChange"));
    // Ties the ledger entry to the device's sn.
    change->ofDevice(device->sn());
    ChangeLedger::within(change, [&] {
        sendUnderOverlay("upTerChange", std::move(params), [weak, car = car_, device, owner,
                                                           sent](ASIServiceResult& result) {
            const auto parsed = result.xmlParse().soapMessageResultXml("upTerChange");
            const auto* text = std::get_if<std::string>(&parsed);
            // Anything but the text "1" fails; only "0" is reported as already done, every other
            // answer as refused, and the record is left as it was.
            if (!text || *text != "1") {
                // "0": the device is not the sender's, maybe since an earlier try of this transfer.
                if (text && *text == "0") {
                    ChangeLedger::answerDoneAlready();
                } else {
                    ChangeLedger::answerRefused();
                }
                platform::ui::Banner::showError(kNetworkFailure);
                return;
            }
            // The device's new owner is its owner on every screen of the device and on the
            // opener's copy, so no save sends the former one.
            device->owner().confirm(sent, owner);
            device->writeInto(*car);
            // The record and car_ are updated even when the screen is gone; only the pop needs the
            // screen.
            if (auto me = weak.lock()) me->pop();
            platform::ui::Banner::showInfo("设备转移成功");
        });
    });
}

}  // namespace tracker
