/*
 * Runs the device list screen: a table whose rows are the Car entries of homeList_, a bar of three
 * buttons below it, and a mode for picking cars to monitor. showDevices replaces the list and
 * follow subscribes to each device, so a change redraws only the cells of that device's rows. A
 * row tap opens the device, or in monitor mode only records the car in selectedDic_. The bar items
 * of monitor mode lead to alerts, and alertView tells them apart by tag and opens the monitor with
 * every car or the ticked ones.
 */
#include "accounts/CarListVC.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "accounts/AboutVC.h"
#include "accounts/HomeCustomCell.h"
#include "navigation/Navigation.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::BarButtonItem;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;

Color grey(double level) { return Color::rgb255(level, level, level); }

bool isElectricModel(std::string_view model) {
    // A substring match, so any model name that contains one of these counts as electric.
    for (std::string_view electric : {"ZU02REDAR", "RI02D电动车", "GT02D电动车"}) {
        if (model.find(electric) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<CarListVC> CarListVC::self() { return std::static_pointer_cast<CarListVC>(shared_from_this()); }

void CarListVC::buildTable(double top) {
    const auto& shown = platform::ui::screen();
    const double width = shown.size.width;
    const double height = shown.size.height;
    // A 320 by 568 screen at scale 2 gives 640 by 1136 and a table 568 - 118 = 450 tall; other
    // screens lose 124, so 480 gives 356.
    const bool tallPhone = width * shown.scale == 640 && height * shown.scale == 1136;
    homeTable_ = std::make_shared<platform::ui::TableView>(Rect{0, top, width, height - (tallPhone ? 118 : 124)});
    // The controller serves as the table's data source and its delegate.
    homeTable_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    homeTable_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    homeTable_->setRowHeight(HomeCustomCell::kRowHeight);
    homeTable_->setAllowsMultipleSelectionDuringEditing(true);
    // An empty footer: no separators below the last row.
    homeTable_->setTableFooterView(std::make_shared<platform::ui::View>());
    view()->addSubview(homeTable_);
}

void CarListVC::optionsViewShow(double width, double height) {
    // The bar sits 114 above the bottom and is 50 tall: on a 568 screen its top is at 454.
    auto bar = std::make_shared<platform::ui::View>(Rect{0, height - 114, width, 50});
    bar->setBackgroundColor(grey(244));
    auto divider = std::make_shared<platform::ui::View>(Rect{0, 0, width, 0.7});
    divider->setBackgroundColor(grey(190));
    bar->addSubview(divider);

    struct Item {
        int tag;
        const char* image;
        const char* highlighted;
    };
    // On a 320 wide screen each button is about 106.7 wide, at x 0, 106.7 and 213.3.
    const double buttonWidth = width / 3;
    double x = 0;
    std::weak_ptr<CarListVC> weak = self();
    for (const Item& item : {Item{kMonitorTag, "monitor.png", "monitorHigh.png"},
                             Item{kAddDeviceTag, "addTerminal.png", "addTerminalHigh.png"},
                             Item{kAboutTag, "about.png", "aboutHigh.png"}}) {
        auto button = std::make_shared<platform::ui::Button>(Rect{x, 0, buttonWidth, 50});
        button->setTag(item.tag);
        button->setImage(item.image);
        button->setImage(item.highlighted, platform::ui::ControlState::Highlighted);
        button->setTitleFont(platform::ui::Font::system(12));
        button->setTitleColor(grey(125));
        button->setTitleColor(Color::white(), platform::ui::ControlState::Highlighted);
        button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) screen->toolbarBtn(sender.tag());
        });
        bar->addSubview(button);
        x += buttonWidth;
    }
    view()->addSubview(bar);
}

void CarListVC::showAlert(std::string title, const std::string& message, int tag, std::string cancel,
                          std::vector<std::string> others) {
    auto alert = platform::ui::AlertView::create(std::move(title), message, weakSelf<platform::ui::AlertViewDelegate>(),
                                                 std::move(cancel), std::move(others));
    // The tag is what alertView uses to know which confirmation was answered.
    alert->setTag(tag);
    alert->show();
}

std::shared_ptr<platform::ui::TableViewCell> CarListVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                       platform::ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<HomeCustomCell>(
        table.dequeueReusableCellWithIdentifier(HomeCustomCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<HomeCustomCell>();
    // at() throws for a row beyond the list, so the table must not show more rows than homeList_
    // holds.
    fillCell(*cell, *homeList_.at(static_cast<std::size_t>(ip.row)));
    return cell;
}

void CarListVC::showDevices(std::vector<std::shared_ptr<Car>> list, RecordTicket asked, Car::Answer kind) {
    // The watches know the rows by their places: they go with the list they were made for.
    deviceWatches_.clear();
    homeList_ = std::move(list);
    follow(DeviceList::read(homeList_, asked, kind));
}

void CarListVC::followHandedDevices() {
    follow(DeviceList::hold(homeList_));
}

void CarListVC::follow(std::vector<DeviceList::Rows> devices) {
    std::weak_ptr<CarListVC> weak = self();
    deviceWatches_.reserve(devices.size());
    // Each entry pairs a device with its places in homeList_, and each watch captures both: the
    // places by move, the device weakly.
    for (auto& rows : devices) {
        deviceWatches_.push_back(rows.device->watch(
            [weak, places = std::move(rows.places), moved = std::weak_ptr<DeviceRecord>(rows.device)] {
                auto list = weak.lock();
                auto record = moved.lock();
                // The redraw runs only while both the screen and the device record still exist.
                if (list && record) list->redrawRows(*record, places);
            }));
    }
}

void CarListVC::redrawRows(const DeviceRecord& device, const std::vector<std::size_t>& places) {
    for (const std::size_t place : places) {
        // Places index homeList_ unchecked; they hold only because the watches are cleared
        // whenever the list is replaced.
        Car& row = *homeList_[place];
        device.writeInto(row);
        // Only the row's cell is drawn again: a reload would drop the rows ticked for the monitor.
        const platform::ui::IndexPath ip{0, static_cast<int>(place)};
        // The table gives no cell for a row out of view; such a row gets its new data when it is
        // next filled in tableViewCellForRowAtIndexPath.
        if (auto cell = std::dynamic_pointer_cast<HomeCustomCell>(homeTable_->cellForRowAtIndexPath(ip))) fillCell(*cell, row);
    }
}

int CarListVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int /*section*/) {
    return static_cast<int>(homeList_.size());
}

double CarListVC::tableViewHeightForRowAtIndexPath(platform::ui::TableView&, IndexPath) {
    return HomeCustomCell::kRowHeight;
}

void CarListVC::tableViewDidSelectRowAtIndexPath(platform::ui::TableView&, IndexPath ip) {
    const auto& car = homeList_.at(static_cast<std::size_t>(ip.row));
    if (isEditing_) {
        selectedDic_.push_back(car);
        return;
    }
    // refuseRow can stop the open before anything happens.
    if (refuseRow(*car, ip)) return;
    openDevice(car, ip);
}

void CarListVC::tableViewDidDeselectRowAtIndexPath(platform::ui::TableView&, IndexPath ip) {
    if (static_cast<std::size_t>(ip.row) >= homeList_.size()) return;
    // std::erase drops every entry that points at this row's car.
    std::erase(selectedDic_, homeList_[static_cast<std::size_t>(ip.row)]);
}

void CarListVC::openDevice(const std::shared_ptr<Car>& car, IndexPath ip) {
    // The row is deselected first, so it is not left highlighted when this screen shows again.
    homeTable_->deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (!nav) return;
    if (isElectricModel(car->get(Car::model).value_or(""))) {
        navigation().openTabContainer(nav, {car, homeList_, userid_, 1});
    } else {
        navigation().openTracking(nav, car, {userid_, {}, wxbd_}, std::nullopt);
    }
}

// An unknown tag does nothing.
void CarListVC::toolbarBtn(int tag) {
    switch (tag) {
        case kMonitorTag:
            intentToMontor();
            break;
        case kAddDeviceTag:
            intentToAddDevice();
            break;
        case kAboutTag:
            intentToAbout();
            break;
        default:
            break;
    }
}

void CarListVC::intentToAddDevice() {
    if (auto nav = navigationController()) navigation().openAddDevice(nav);
}

void CarListVC::intentToAbout() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<AboutVC>(), true);
}

void CarListVC::intentToMontor() {
    isEditing_ = true;
    selectedDic_.clear();
    // A row left highlighted by a refused tap would show ticked without being counted.
    for (IndexPath ip : homeTable_->indexPathsForSelectedRows()) homeTable_->deselectRowAtIndexPath(ip, false);
    homeTable_->setEditing(true, true);
    std::weak_ptr<CarListVC> weak = self();
    // Wraps a member function into a bar action that holds the screen weakly, e.g.
    // action(&CarListVC::cancelEditing).
    auto action = [weak](void (CarListVC::*step)()) {
        return [weak, step] {
            if (auto screen = weak.lock()) (screen.get()->*step)();
        };
    };
    navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItem::Style::Done, action(&CarListVC::cancelEditing)));
    navigationItem().setRightBarButtonItems(
        {std::make_shared<BarButtonItem>("确定", BarButtonItem::Style::Done, action(&CarListVC::sureItemClick)),
         std::make_shared<BarButtonItem>("全选", BarButtonItem::Style::Done, action(&CarListVC::selectAllItemClick))});
}

void CarListVC::selectAllItemClick() {
    // The table leaves editing here, but isEditing_ stays set until an alert is answered.
    homeTable_->setEditing(false, true);
    const std::size_t n = homeList_.size();
    if (n == 0) {
        Banner::showError(noDeviceToMonitor_);
    } else if (n >= 9) {
        showAlert("温馨提示：", "您确定要监控全部设备吗？信息量太多会延长您的等待...", kMonitorAllAlertTag, "取消", {"确定"});
    } else {
        showAlert("温馨提示：", "您选择了" + std::to_string(n) + "辆车，确定进行全部监控吗？", kMonitorAllAlertTag, "取消",
                  {"确定"});
    }
}

void CarListVC::sureItemClick() {
    const std::size_t k = selectedDic_.size();
    // With nothing ticked the banner shows and monitor mode goes on.
    if (k == 0) {
        Banner::showError("请选择你所要监控的车辆!");
        return;
    }
    // Taps while the alert is up no longer add cars; a cancel turns this back on in alertView.
    isEditing_ = false;
    showAlert("温馨提示：", "您选择了" + std::to_string(k) + "辆车，确定进行监控吗？", kMonitorTickedAlertTag, "取消",
              {"确定"});
}

void CarListVC::cancelEditing() {
    isEditing_ = false;
    // The table may not have been built yet.
    if (homeTable_) homeTable_->setEditing(false, true);
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setRightBarButtonItems({});
}

void CarListVC::pushMonitor(std::vector<std::shared_ptr<Car>> cars) {
    // Monitor mode is left first, so the list is back to normal when the monitor is closed.
    cancelEditing();
    if (auto nav = navigationController()) navigation().openMonitor(nav, cars);
}

void CarListVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // Any button other than cancel confirms.
    const bool confirmed = buttonIndex != alertView.cancelButtonIndex();
    switch (alertView.tag()) {
        case kMonitorAllAlertTag:
            if (confirmed) {
                pushMonitor(homeList_);
            } else {
                // Cancelling the whole-list alert leaves monitor mode entirely.
                cancelEditing();
            }
            break;
        case kMonitorTickedAlertTag:
            if (confirmed) {
                pushMonitor(selectedDic_);
            } else {
                // Cancelling the ticked alert returns to picking, with the ticks kept.
                isEditing_ = true;
            }
            break;
        default:
            break;
    }
}

}  // namespace tracker
