/*
 * Edits one device's name, number, remark and, except for IoT numbers, its SIM password.
 * viewDidLoad holds car_ in the shared DeviceRecord and builds three or four rows, each a text
 * field tagged with its row; typed text is kept in tempValues_ by tag. Save leads through
 * confirmation to saveCheck, which tests the name, then saveMessage merges the typed values,
 * refuses IoT numbers and sends upChange for a changed number. getUpdateInfo shows the edit on
 * every screen of the device at once and queues upTerInfo in the device's save sequence, and the
 * answer either confirms the edit or puts it back and rewrites car_.
 */
#include "devices/EditMessageViewController.h"

#include "devices/DeviceBarItems.h"
#include "devices/DeviceInformationRows.h"
#include "devices/DeviceNameRule.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "shared/SaveSequence.h"
#include "shared/SharedRecords.h"
#include "shared/ValueRecord.h"
#include "util/AppHelper.h"

namespace tracker {

namespace {

using platform::ui::Rect;

constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";
constexpr double kTabBarHeight = 49;

}  // namespace

// car must not be null; every later step reads it without a check.
EditMessageViewController::EditMessageViewController(std::shared_ptr<Car> car) : car_(std::move(car)) {}

void EditMessageViewController::viewDidLoad() {
    std::weak_ptr<EditMessageViewController> weak =
        std::static_pointer_cast<EditMessageViewController>(shared_from_this());
    navigationItem().setRightBarButtonItem(DeviceBarItems::whiteDoneItem("保存", [weak] {
        if (auto me = weak.lock()) me->showAlert();
    }));
    // The shared record for this sn is the one every screen of the device uses; holding car_ ties
    // this copy to it.
    device_ = SharedRecords::device(car_->get(Car::sn).value_or(std::string()));
    device_->hold(*car_);
    // The fields are read once, at load; later record changes do not refresh the rows.
    const Car& start = *car_;
    const auto field = [&](Car::Field f) { return start.get(f).value_or(std::string()); };
    navigationItem().setTitleView(AppHelper::setTitleView(field(Car::tName)));
    tname_ = field(Car::tName);
    sim_ = field(Car::sim);
    simpwd_ = field(Car::simpwd);
    chepai_ = field(Car::chepai);
    // An IoT number gets no password row, so tag 3 never appears and simpwd_ keeps its loaded
    // value.
    if (DeviceInformationRows::isIotCard(sim_)) {
        nameArray_ = {"设备名称：", "物联卡：", "备注："};
        contentArray_ = {tname_, sim_, chepai_};
    } else {
        nameArray_ = {"设备名称：", "SIM卡：", "备注：", "SIM卡密码："};
        contentArray_ = {tname_, sim_, chepai_, simpwd_};
    }

    tablev_detail_ = std::make_shared<platform::ui::TableView>(
        Rect{0, 0, view()->frame().width, platform::ui::screen().size.height - kTabBarHeight});
    tablev_detail_->setScrollEnabled(false);
    tablev_detail_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    tablev_detail_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    // An empty clear footer.
    auto footer = std::make_shared<platform::ui::View>();
    footer->setBackgroundColor(platform::ui::Color::clear());
    tablev_detail_->setTableFooterView(footer);
    view()->addSubview(tablev_detail_);

    navigationItem().setLeftBarButtonItem(DeviceBarItems::backItem([weak] {
        if (auto me = weak.lock()) me->pop();
    }));
}

void EditMessageViewController::pop() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

int EditMessageViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(nameArray_.size());
}

std::shared_ptr<platform::ui::TableViewCell> EditMessageViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& table, platform::ui::IndexPath ip) {
    using namespace platform::ui;
    // A dequeued cell already has its label and field; the field is found by scanning the
    // subviews.
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    std::shared_ptr<TextField> field;
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        auto title = std::make_shared<Label>(Rect{10, 10, 100, 30});
        title->setTag(kTitleTag);
        cell->contentView()->addSubview(title);
        field = std::make_shared<TextField>(Rect{100, 5, 200, 40});
        field->setBorderStyle(BorderStyle::RoundedRect);
        field->setClearButtonMode(ClearButtonMode::WhileEditing);
        field->setReturnKeyType(ReturnKeyType::Done);
        field->setAutocapitalizationType(AutocapitalizationType::None);
        field->setDelegate(weakSelf<TextFieldDelegate>());
        cell->contentView()->addSubview(field);
    } else {
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<TextField>(view)) field = found;
        }
    }
    const auto row = static_cast<std::size_t>(ip.row);
    std::static_pointer_cast<Label>(cell->viewWithTag(kTitleTag))->setText(nameArray_[row]);
    // A field made again shows what was typed into it, not the record's text.
    auto typed = tempValues_.find(ip.row);
    // Example: with tempValues_ {0: "Van"}, row 0 shows "Van" and row 1 shows the loaded number.
    field->setText(typed == tempValues_.end() ? contentArray_[row] : typed->second);
    // Retagged on every use, so a reused field reports the row it shows now.
    field->setTag(ip.row);
    return cell;
}

void EditMessageViewController::textFieldDidBeginEditing(platform::ui::TextField& field) {
    // Remembered so that a save tapped while this field is still active picks up its text.
    currentTextField_ = std::static_pointer_cast<platform::ui::TextField>(field.shared_from_this());
}

void EditMessageViewController::textFieldDidEndEditing(platform::ui::TextField& field) {
    // Keyed by row tag, so saveMessage knows which value each text belongs to.
    tempValues_[field.tag()] = field.text();
}

bool EditMessageViewController::textFieldShouldReturn(platform::ui::TextField& field) {
    // Only hides the keyboard; the text reaches tempValues_ when editing ends.
    field.resignFirstResponder();
    return false;
}

void EditMessageViewController::showAlert() {
    platform::ui::AlertView::create("修改提示", "您确定要修改吗？", weakSelf<platform::ui::AlertViewDelegate>(), "关闭",
                                    {"确定"})
        ->show();
}

void EditMessageViewController::alertView(platform::ui::AlertView& alert, int buttonIndex) {
    // Any button but the cancel button goes on to the checks.
    if (buttonIndex != alert.cancelButtonIndex()) saveCheck();
}

void EditMessageViewController::storeCurrentField() {
    // Does nothing when no field is being edited or the field is gone.
    if (auto current = currentTextField_.lock()) tempValues_[current->tag()] = current->text();
}

bool EditMessageViewController::isValidateAccount(const std::string& name) { return DeviceNameRule::isValid(name); }

void EditMessageViewController::saveCheck() {
    // Stored first, so a name still being typed is the one that gets tested.
    storeCurrentField();
    // A name never edited is not tested.
    auto name = tempValues_.find(0);
    if (name != tempValues_.end() && !isValidateAccount(name->second)) {
        platform::ui::Banner::showError(DeviceNameRule::kFailureText);
        return;
    }
    saveMessage();
}

void EditMessageViewController::saveMessage() {
    // Stored again so a direct call also takes the active field's text.
    storeCurrentField();
    // Only tags 0 to 3 map to fields; any other tag is ignored.
    for (const auto& [tag, text] : tempValues_) {
        switch (tag) {
            case 0: tname_ = text; break;
            // The new number goes to sim1_, leaving sim_ as the loaded number for the comparison
            // below.
            case 1: sim1_ = text; break;
            case 2: chepai_ = text; break;
            case 3: simpwd_ = text; break;
            default: break;
        }
    }
    // A refused number sends nothing, not even the change notice.
    if (DeviceInformationRows::isIotCard(sim1_)) {
        platform::ui::Banner::showError("号码修改错误，请联系客服");
        return;
    }
    // An empty number keeps the loaded one: with sim_ "123" and sim1_ "", the save sends "123" and
    // skips upChange.
    if (sim1_.empty()) sim1_ = sim_;
    // upChange is sent only for a changed number and is not awaited before upTerInfo.
    if (sim1_ != sim_) getUpateChange();
    getUpdateInfo();
}

void EditMessageViewController::getUpateChange() {
    const std::string sn = car_->get(Car::sn).value_or(std::string());
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("upChange");
    args->setSoapParams(SoapParams{{"sn", sn}, {"jm", GpsApiClient::jmWithFields({sn})}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    // Only a failure is reported; an accepted answer shows nothing.
    request->success(
        [weakRequest] {
            auto request = weakRequest.lock();
            if (request && !request->ServiceResult()->success()) platform::ui::Banner::showError(kNetworkFailure);
        },
        [] { platform::ui::Banner::showError(kNetworkFailure); });
}

void EditMessageViewController::getUpdateInfo() {
    const std::string tid = car_->get(Car::t_id).value_or(std::string());
    // A snapshot of the values, so later typing cannot change what this save sends or confirms.
    const DeviceFields saved{{Car::tName, tname_}, {Car::sim, sim1_}, {Car::simpwd, simpwd_}, {Car::chepai, chepai_}};
    std::weak_ptr<EditMessageViewController> weak =
        std::static_pointer_cast<EditMessageViewController>(shared_from_this());
    // Every screen of the device shows the edit from now on, until the service refuses it.
    device_->info().change(saved);
    // The ticket lets confirm or putBack act on exactly this change.
    const RecordTicket sent = recordTicket();
    // A device's edits go out one at a time, in the order they were saved on any of its edit screens.
    device_->saves("deviceInfo")
        .submit("upTerInfo", described(*device_, saved),
                [weak, device = std::weak_ptr<DeviceRecord>(device_), car = car_, tid, saved,
                 sent](SaveSequence::Done done) {
                    // Even with the record gone, done() is called so later saves in the queue
                    // still run.
                    auto record = device.lock();
                    if (!record) return done();
                    sendInfo(weak, record, car, tid, saved, sent, std::move(done));
                });
}

void EditMessageViewController::sendInfo(const std::weak_ptr<EditMessageViewController>& weak,
                                         const std::shared_ptr<DeviceRecord>& device, const std::shared_ptr<Car>& car,
                                         const std::string& tid, const DeviceFields& saved, RecordTicket sent,
                                         SaveSequence::Done done) {
    // The remark goes as bz, and jm is computed over t_id alone.
    GpsApiClient::requestMethod(
        "upTerInfo",
        {{"t_id", tid},
         {"tname", saved.text(Car::tName)},
         {"sim", saved.text(Car::sim)},
         {"simpwd", saved.text(Car::simpwd)},
         {"bz", saved.text(Car::chepai)},
         {"jm", GpsApiClient::jmWithFields({tid})}},
        [weak, device, car, saved, sent, done](GpsEnvelope envelope) {
            // done() comes first on both paths, so the next queued save starts whatever this one's
            // outcome.
            done();
            const auto& result = envelope.result();
            // Only "1" means taken; "3" gets its own banner and every other answer the general
            // failure text.
            if (result == "1") {
                // What the service took is the device's record on every screen, also when this
                // screen has gone meanwhile; the opener's copy starts its next edit and call from it.
                device->info().confirm(sent, saved);
                device->writeInto(*car);
                // Only the number the service holds now becomes the one the information screen goes
                // by: not that of an older save answering after a newer one was taken.
                if (device->info().taken() == saved) saveSIM(saved.text(Car::sim));
                platform::ui::Banner::showInfo("修改成功");
                if (auto me = weak.lock()) me->pop();
                return;
            }
            // A refused edit is undone on every screen and in car_.
            notTaken(*device, *car, sent);
            platform::ui::Banner::showError(result == "3" ? "终端名重复" : "修改失败");
        },
        [device, car, sent, done](platform::net::Error) {
            done();
            notTaken(*device, *car, sent);
            platform::ui::Banner::showError(kNetworkFailure);
        });
}

// Takes back this ticket's change and rewrites car_ from the record, so the two agree again.
void EditMessageViewController::notTaken(DeviceRecord& device, Car& car, RecordTicket sent) {
    device.info().putBack(sent);
    device.writeInto(car);
}

// Example: held name "Truck" with name "Van", SIM "138" and remark "r" gives "Truck: name Van, SIM
// 138, remark r".
std::string EditMessageViewController::described(const DeviceRecord& device, const DeviceFields& saved) {
    return device.heldName(device.sn()) + ": name " + saved.text(Car::tName) + ", SIM " + saved.text(Car::sim) +
           ", remark " + saved.text(Car::chepai);
}

// The stored SIM is what DeviceMessageViewController reads on its next appearance; synchronize
// writes it out at once.
void EditMessageViewController::saveSIM(const std::string& sim) {
    auto& prefs = platform::preferences();
    prefs.remove("SIM");
    prefs.set("SIM", sim);
    prefs.synchronize();
}

}  // namespace tracker
