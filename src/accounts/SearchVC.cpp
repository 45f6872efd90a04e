/*
 * Searches the account's devices for the typed text and shows them in the inherited device list.
 * getHomeDataServer sends "selTer" with the text, the stored user id and a jm over both.
 * searchAnswered parses the answer and hands the cars to showDevices, then reloads the table. Only
 * the request in searching_ counts: it is cancelled when a new search starts or when the screen is
 * destroyed. The callbacks hold the screen and the request weakly, and fillCell and refuseRow
 * change how rows look and which rows open.
 */
#include "accounts/SearchVC.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "accounts/HomeCustomCell.h"
#include "accounts/SearchStatusIcon.h"
#include "navigation/Navigation.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/clients/ASIServiceResult.h"
#include "util/AppHelper.h"
#include "service/form/GpsApiClient.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::IndexPath;

constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";

}  // namespace

// The success callback does nothing once the screen is gone, so the indicator has to be removed
// here.
SearchVC::~SearchVC() {
    if (searching_) {
        searching_->cancel();
        AppHelper::removeHUD();
    }
}

// Needs the screen to be owned by a shared_ptr, because shared_from_this comes from the base.
std::shared_ptr<SearchVC> SearchVC::self() { return std::static_pointer_cast<SearchVC>(shared_from_this()); }

void SearchVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("搜索结果"));
    const auto& shown = platform::ui::screen();
    // The opaque bar is set only on system version 7 or later.
    if (auto nav = navigationController(); nav && shown.systemVersionNumber() >= 7) {
        nav->navigationBar()->setTranslucent(false);
    }
    // The user id is read once, at load; it is empty when the preference is missing.
    userid_ = platform::preferences().get("UserID").value_or(std::string());

    buildTable(0);
    optionsViewShow(shown.size.width, shown.size.height);
    selectedDic_.clear();
    isEditing_ = false;
}

void SearchVC::viewWillAppear(bool /*animated*/) {
    navigationItem().setHidesBackButton(false);
    if (auto left = navigationItem().leftBarButtonItem(); left && left->customView()) left->customView()->setHidden(true);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    // Each appearance sends a fresh search, which replaces any search still under way.
    getHomeDataServer();
    cancelEditing();
}

void SearchVC::getHomeDataServer() {
    // Cancelling the old request keeps its late answer from replacing the new list.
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
    // The ticket of the moment of asking travels with the request and is handed to showDevices
    // with the answer.
    const RecordTicket asked = recordTicket();
    searching_->success(
        [weak, weakRequest, asked] {
            auto screen = weak.lock();
            auto request = weakRequest.lock();
            // The answer is handled only while both the screen and the request still live.
            if (screen && request) screen->searchAnswered(*request, asked);
        },
        [weak] {
            // The indicator and the error are shown even when the screen has gone.
            if (auto screen = weak.lock()) screen->searching_.reset();
            AppHelper::removeHUD();
            Banner::showError(kNetworkFailure);
        });
}

void SearchVC::searchAnswered(ASIServiceHTTPRequest& request, RecordTicket asked) {
    // Cleared before any check, so a failed answer still ends the search and removes its
    // indicator.
    searching_.reset();
    AppHelper::removeHUD();
    auto result = request.ServiceResult();
    if (!result->success()) {
        Banner::showError(kNetworkFailure);
        return;
    }
    // The parser must be fed the filtered XML before the "selTer" result is read from it.
    result->xmlParse().setDataSource(result->filterXml());
    const auto answer = result->xmlParse().soapMessageResultXml("selTer");
    const auto* cars = std::get_if<CarList>(&answer);
    // An answer without the method's result is a broken answer, not an empty search.
    if (!cars) {
        Banner::showError(kNetworkFailure);
        return;
    }
    showDevices(*cars, asked, Car::Answer::soapTerminalList);
    // An empty list after showDevices raises the not-found alert; its button leads back through
    // alertView.
    if (homeList_.empty()) {
        showAlert("绑定提示", "未找到该设备，请重新输入正确的终端名", kNotFoundAlertTag, "确定");
    }
    homeTable_->reloadData();
}

void SearchVC::fillCell(HomeCustomCell& cell, const Car& car) {
    const std::string model = car.get(Car::model).value_or(std::string());
    // Only a copy loses its model, so the stored car keeps "ZE03Dudiz".
    if (model == "ZE03Dudiz") {
        // Here it is drawn with the vehicle icons, as a model of no group of its own.
        Car asVehicle = car;
        asVehicle.set(Car::model, std::nullopt);
        cell.setCar(asVehicle);
    } else {
        cell.setCar(car);
    }
    // For these three models, the icon set by setCar is replaced by the search rule's icon; this
    // may be no image when the resources lack the name.
    if (StringExtensions::isOneOf(model, {"VE03V+", "DU03RE", "H1"})) cell.carImg()->setImage(SearchStatusIcon::image(car));
}

// Answers true after showing the address's message and deselecting the row; any other address
// answers false, and the row opens as in the device list.
bool SearchVC::refuseRow(const Car& car, IndexPath ip) {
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

void SearchVC::intentToHistory(const std::shared_ptr<Car>& car) {
    if (auto nav = navigationController()) {
        navigation().openReplay(nav, ReplayFrom::search, car, "历史回放");
    }
}

void SearchVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // Only the not-found alert is handled here; every other tag goes to CarListVC.
    if (alertView.tag() != kNotFoundAlertTag) {
        CarListVC::alertView(alertView, buttonIndex);
        return;
    }
    // Back to the list, unless the user has already left this screen.
    auto nav = navigationController();
    // Pops only when this screen is still on top, so a screen pushed meanwhile is not closed.
    if (nav && nav->topViewController().get() == this) nav->popViewControllerAnimated(true);
}

}  // namespace tracker
