#include "accounts/SearchVC.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "accounts/AboutVC.h"
#include "accounts/HomeCustomCell.h"
#include "accounts/SearchStatusIcon.h"
#include "app/CustomTabBar.h"
#include "devices/InsterDeviceVC.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/ASIServiceResult.h"
#include "service/AppHelper.h"
#include "service/GpsApiClient.h"
#include "tracking/MonitorVC.h"
#include "tracking/TrackingVC.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::BarButtonItem;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;

constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";

Color grey(double level) { return Color::rgb255(level, level, level); }

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> candidates) {
    return std::find(candidates.begin(), candidates.end(), value) != candidates.end();
}

bool isElectricModel(std::string_view model) {
    for (std::string_view name : {"ZU02REDAR", "RI02D电动车", "GT02D电动车"}) {
        if (model.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

SearchVC::~SearchVC() {
    if (searching_) {
        searching_->cancel();
        AppHelper::removeHUD();
    }
}

std::shared_ptr<SearchVC> SearchVC::self() { return std::static_pointer_cast<SearchVC>(shared_from_this()); }

void SearchVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("搜索结果"));
    const auto& shown = platform::ui::screen();
    if (auto nav = navigationController(); nav && shown.systemVersionNumber() >= 7) {
        nav->navigationBar()->setTranslucent(false);
    }
    userid_ = platform::preferences().get("UserID").value_or(std::string());

    const double width = shown.size.width;
    const double height = shown.size.height;
    const bool tallPhone = width * shown.scale == 640 && height * shown.scale == 1136;
    homeTable_ = std::make_shared<platform::ui::TableView>(Rect{0, 0, width, height - 60 - (tallPhone ? 58 : 64)});
    homeTable_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    homeTable_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    homeTable_->setRowHeight(HomeCustomCell::kRowHeight);
    homeTable_->setAllowsMultipleSelectionDuringEditing(true);
    // An empty footer: no separators below the last row.
    homeTable_->setTableFooterView(std::make_shared<platform::ui::View>());
    view()->addSubview(homeTable_);

    optionsViewShow(width, height);
    selectedDic_.clear();
    isEditing_ = false;
}

void SearchVC::viewWillAppear(bool /*animated*/) {
    navigationItem().setHidesBackButton(false);
    if (auto left = navigationItem().leftBarButtonItem(); left && left->customView()) left->customView()->setHidden(true);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    getHomeDataServer();
    cancelEditing();
}

void SearchVC::optionsViewShow(double width, double height) {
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
    const double buttonWidth = width / 3;
    double x = 0;
    std::weak_ptr<SearchVC> weak = self();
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

void SearchVC::getHomeDataServer() {
    if (searching_) searching_->cancel();
    AppHelper::showHUD("正在搜索，请稍等...");
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("selTer");
    // The SOAP route escapes the values, so a text with "<" or "&" is searched as typed.
    args->setSoapParams(
        SoapParams{{"search", searchStr_}, {"vip_id", userid_}, {"jm", GpsApiClient::jmWithFields({searchStr_, userid_})}});
    searching_ = ASIServiceHTTPRequest::requestWithArgs(args);
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = searching_;
    // The screen cancels its search when it goes, so the callbacks need not keep it.
    std::weak_ptr<SearchVC> weak = self();
    searching_->success(
        [weak, weakRequest] {
            auto screen = weak.lock();
            auto request = weakRequest.lock();
            if (screen && request) screen->searchAnswered(*request);
        },
        [weak] {
            if (auto screen = weak.lock()) screen->searching_.reset();
            AppHelper::removeHUD();
            Banner::showError(kNetworkFailure);
        });
}

void SearchVC::searchAnswered(ASIServiceHTTPRequest& request) {
    searching_.reset();
    AppHelper::removeHUD();
    auto result = request.ServiceResult();
    if (!result->success()) {
        Banner::showError(kNetworkFailure);
        return;
    }
    result->xmlParse().setDataSource(result->filterXml());
    const auto answer = result->xmlParse().soapMessageResultXml("selTer");
    const auto* cars = std::get_if<CarList>(&answer);
    // An answer without the method's result is a broken answer, not an empty search.
    if (!cars) {
        Banner::showError(kNetworkFailure);
        return;
    }
    homeList_ = *cars;
    if (homeList_.empty()) {
        showAlert("绑定提示", "未找到该设备，请重新输入正确的终端名", kNotFoundAlertTag, "确定");
    }
    homeTable_->reloadData();
}

void SearchVC::showAlert(std::string title, const std::string& message, int tag, std::string cancel,
                         std::vector<std::string> others) {
    auto alert = platform::ui::AlertView::create(std::move(title), message, weakSelf<platform::ui::AlertViewDelegate>(),
                                                 std::move(cancel), std::move(others));
    alert->setTag(tag);
    alert->show();
}

int SearchVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(homeList_.size());
}

double SearchVC::tableViewHeightForRowAtIndexPath(platform::ui::TableView&, IndexPath) {
    return HomeCustomCell::kRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> SearchVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                      IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<HomeCustomCell>(
        table.dequeueReusableCellWithIdentifier(HomeCustomCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<HomeCustomCell>();
    const Car& car = *homeList_.at(static_cast<std::size_t>(ip.row));
    const std::string model = car.get(Car::model).value_or(std::string());
    if (model == "ZE03Dudiz") {
        // Here it is drawn with the vehicle icons, as a model of no group of its own.
        Car asVehicle = car;
        asVehicle.set(Car::model, std::nullopt);
        cell->setCar(asVehicle);
    } else {
        cell->setCar(car);
    }
    if (isOneOf(model, {"VE03V+", "DU03RE", "H1"})) cell->carImg()->setImage(SearchStatusIcon::image(car));
    return cell;
}

void SearchVC::tableViewDidSelectRowAtIndexPath(platform::ui::TableView&, IndexPath ip) {
    const auto& car = homeList_.at(static_cast<std::size_t>(ip.row));
    if (isEditing_) {
        selectedDic_.push_back(car);
        return;
    }
    if (refuseByAddress(*car, ip)) return;
    openDevice(car, ip);
}

void SearchVC::tableViewDidDeselectRowAtIndexPath(platform::ui::TableView&, IndexPath ip) {
    if (static_cast<std::size_t>(ip.row) >= homeList_.size()) return;
    std::erase(selectedDic_, homeList_[static_cast<std::size_t>(ip.row)]);
}

bool SearchVC::refuseByAddress(const Car& car, IndexPath ip) {
    const std::string addr = car.get(Car::addr).value_or(std::string());
    if (addr == "待机未上线") {
        Banner::showError("待机未上线，暂时不能定位哦!");
    } else if (addr == "设备已过期") {
        Banner::showError("您查询的终端已过期，请即时续费或联系卖家，以便继续享受我们的服务!");
    } else if (addr == "电压不符") {
        Banner::showError("您查询的终端电压不符，请联系卖家，以便继续享受我们的服务!");
    } else if (addr == "在线未定位") {
        showAlert("温馨提示",
                  "设备数据上传平台成功,但暂时还未搜索到卫星信号,请确保安装位置上方无金属覆盖物,首次定位时建议您行驶或移动一小段路程!",
                  kNoFixAlertTag, "确定");
    } else {
        return false;
    }
    homeTable_->deselectRowAtIndexPath(ip, true);
    return true;
}

void SearchVC::openDevice(const std::shared_ptr<Car>& car, IndexPath ip) {
    std::shared_ptr<platform::ui::ViewController> next;
    if (isElectricModel(car->get(Car::model).value_or(std::string()))) {
        next = std::make_shared<CustomTabBar>(car, userid_, homeList_, 1);
    } else {
        auto tracking =
            std::make_shared<TrackingVC>(car->get(Car::version).value_or(std::string()), car->get(Car::sn).value_or(std::string()));
        tracking->setCar(car);
        tracking->setUserID1(userid_);
        next = tracking;
    }
    homeTable_->deselectRowAtIndexPath(ip, true);
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void SearchVC::toolbarBtn(int tag) {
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

void SearchVC::intentToAddDevice() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<InsterDeviceVC>(), true);
}

void SearchVC::intentToAbout() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<AboutVC>(), true);
}

void SearchVC::intentToMontor() {
    isEditing_ = true;
    selectedDic_.clear();
    homeTable_->setEditing(true, true);
    std::weak_ptr<SearchVC> weak = self();
    auto action = [weak](void (SearchVC::*step)()) {
        return [weak, step] {
            if (auto screen = weak.lock()) (screen.get()->*step)();
        };
    };
    navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItem::Style::Done, action(&SearchVC::cancelEditing)));
    navigationItem().setRightBarButtonItems(
        {std::make_shared<BarButtonItem>("确定", BarButtonItem::Style::Done, action(&SearchVC::sureItemClick)),
         std::make_shared<BarButtonItem>("全选", BarButtonItem::Style::Done, action(&SearchVC::selectAllItemClick))});
}

void SearchVC::cancelEditing() {
    isEditing_ = false;
    if (homeTable_) homeTable_->setEditing(false, true);
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setRightBarButtonItems({});
}

void SearchVC::selectAllItemClick() {
    homeTable_->setEditing(false, true);
    const std::size_t n = homeList_.size();
    if (n == 0) {
        Banner::showError("没有可以监控的设备");
    } else if (n >= 9) {
        showAlert("温馨提示：", "您确定要监控全部设备吗？信息量太多会延长您的等待...", kMonitorAllAlertTag, "取消", {"确定"});
    } else {
        showAlert("温馨提示：", "您选择了" + std::to_string(n) + "辆车，确定进行全部监控吗？", kMonitorAllAlertTag, "取消",
                  {"确定"});
    }
}

void SearchVC::sureItemClick() {
    const std::size_t k = selectedDic_.size();
    if (k == 0) {
        Banner::showError("请选择你所要监控的车辆!");
        return;
    }
    isEditing_ = false;
    showAlert("温馨提示：", "您选择了" + std::to_string(k) + "辆车，确定进行监控吗？", kMonitorTickedAlertTag, "取消",
              {"确定"});
}

void SearchVC::pushMonitor(std::vector<std::shared_ptr<Car>> cars) {
    auto monitor = std::make_shared<MonitorVC>(std::move(cars));
    cancelEditing();
    if (auto nav = navigationController()) nav->pushViewController(monitor, true);
}

void SearchVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    const bool confirmed = buttonIndex != alertView.cancelButtonIndex();
    switch (alertView.tag()) {
        case kNotFoundAlertTag: {
            // Back to the list, unless the user has already left this screen.
            auto nav = navigationController();
            if (nav && nav->topViewController().get() == this) nav->popViewControllerAnimated(true);
            break;
        }
        case kMonitorAllAlertTag:
            if (confirmed) {
                pushMonitor(homeList_);
            } else {
                cancelEditing();
            }
            break;
        case kMonitorTickedAlertTag:
            if (confirmed) {
                pushMonitor(selectedDic_);
            } else {
                isEditing_ = true;
            }
            break;
        default:
            break;
    }
}

}  // namespace tracker
