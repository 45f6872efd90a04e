/*
 * Runs the device list screen. viewDidLoad builds the search strip, the table and the bottom bar,
 * and each appearance asks the service for the list again. Reloads go through the form API and
 * sorts through the SOAP call. Both take a ticket from listRequests_, so an answer reaches
 * showDevices only while its ticket is the latest one. An answer with no devices raises the
 * binding prompt. A tapped row goes through the status checks and records temNumber_, which
 * tracking and replay later read through chosenRow.
 */
#include "accounts/HomeVC.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <variant>

#include "accounts/HomeCustomCell.h"
#include "accounts/SearchVC.h"
#include "navigation/Navigation.h"
#include "platform/core/Preferences.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/Screen.h"
#include "service/soap/ASIServiceArgs.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "util/AppHelper.h"
#include "service/form/GpsApiClient.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Banner;
using platform::ui::BarButtonItem;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;

// Pull-to-refresh and load-more wait this long before asking the service.
constexpr std::chrono::seconds kGestureDelay{2};
constexpr const char* kLoadingGif = "努力加载小动画@2x.gif";
constexpr const char* kNetworkError = "网络通讯异常";
constexpr const char* kSortFailed = "加载失败，网络通讯异常";

Color grey(double level) { return Color::rgb255(level, level, level); }

}  // namespace

void HomeVC::backToList(const std::shared_ptr<platform::ui::NavigationController>& navigationController,
                        std::string userid, std::vector<std::shared_ptr<Car>> homeList,
                        std::optional<std::string> wxbd) {
    if (!navigationController) return;
    const auto& stack = navigationController->viewControllers();
    // A device list anywhere in the stack counts, but only one screen is popped.
    const bool listBelow = std::any_of(stack.begin(), stack.end(),
                                       [](const auto& vc) { return std::dynamic_pointer_cast<HomeVC>(vc) != nullptr; });
    if (listBelow) {
        navigationController->popViewControllerAnimated(true);
        return;
    }
    // With no list below, a new one gets the given user, devices and wxbd; its viewDidLoad then
    // replaces the userid whenever the UserID preference holds one.
    auto list = std::make_shared<HomeVC>();
    list->setUserid(std::move(userid));
    list->setHomeList(std::move(homeList));
    if (wxbd) list->setWxbd(std::move(wxbd));
    navigationController->pushViewController(list, true);
}

std::shared_ptr<HomeVC> HomeVC::self() { return std::static_pointer_cast<HomeVC>(shared_from_this()); }

void HomeVC::viewDidLoad() {
    if (auto stored = platform::preferences().get("UserID")) userid_ = *stored;

    navigationItem().setTitleView(AppHelper::setTitleView("设备列表"));
    navigationItem().setHidesBackButton(true);
    showSortItem();

    const auto& shown = platform::ui::screen();
    const double width = shown.size.width;
    const double height = shown.size.height;
    // The strip is 50 points high, so the table starts at 50. setUpTable must follow buildTable
    // because it configures homeTable_, which buildTable creates.
    buildSearchStrip(width);
    buildTable(50);
    setUpTable();
    optionsViewShow(width, height);
    followHandedDevices();
    homeTable_->reloadData();
}

void HomeVC::viewWillAppear(bool /*animated*/) {
    // The login screen hides the bar; the list shows it.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    // Each appearance reloads, and cancelEditing ends any monitor selection and drops the chosen
    // row, so tracking after coming back needs a new tap.
    getListDataServer();
    cancelEditing();
    platform::erasePreference("CueMark");
}

void HomeVC::buildSearchStrip(double width) {
    auto strip = std::make_shared<platform::ui::View>(Rect{0, 0, width, 50});
    strip->setBackgroundColor(grey(229));
    view()->addSubview(strip);

    searchTF_ = std::make_shared<platform::ui::TextField>(Rect{20, 8, width - 120, 34});
    searchTF_->setPlaceholder("请输入终端名");
    searchTF_->setClearButtonMode(platform::ui::ClearButtonMode::WhileEditing);
    searchTF_->setAutocapitalizationType(platform::ui::AutocapitalizationType::Words);
    searchTF_->setReturnKeyType(platform::ui::ReturnKeyType::Done);
    searchTF_->setBorderWidth(1);
    searchTF_->setBorderColor(grey(229));
    searchTF_->setCornerRadius(17);
    searchTF_->setBackgroundColor(Color::white());
    searchTF_->setDelegate(weakSelf<platform::ui::TextFieldDelegate>());
    strip->addSubview(searchTF_);

    auto searchButton = std::make_shared<platform::ui::Button>(Rect{width - 80, 5, 60, 40});
    searchButton->setTag(kSearchTag);
    searchButton->setImage("搜索.png");
    searchButton->setCornerRadius(5);
    // The handler holds the screen weakly, so the button does not keep the screen alive, and a tap
    // after the screen is gone does nothing.
    std::weak_ptr<HomeVC> weak = self();
    searchButton->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
        if (auto screen = weak.lock()) screen->toolbarBtn(sender.tag());
    });
    strip->addSubview(searchButton);
}

void HomeVC::setUpTable() {
    homeTable_->setSeparatorColor(grey(229));
    homeTable_->tableFooterView()->setBackgroundColor(Color::clear());

    std::weak_ptr<HomeVC> weak = self();
    homeTable_->addPullToRefreshWithActionHandler([weak] {
        if (auto screen = weak.lock()) screen->insertRowAtTop();
    });
    homeTable_->addInfiniteScrollingWithActionHandler([weak] {
        if (auto screen = weak.lock()) screen->insertRowAtBottom();
    });
}

void HomeVC::showSortItem() {
    std::weak_ptr<HomeVC> weak = self();
    sortItem_ = std::make_shared<BarButtonItem>("排序", BarButtonItem::Style::Done, [weak] {
        if (auto screen = weak.lock()) screen->getListSort();
    });
    navigationItem().setRightBarButtonItem(sortItem_);
}

void HomeVC::getListDataServer() {
    // The count grows by 20 with each load-more while the page stays "0". After two load-more
    // gestures currentPage_ is 2, and the request asks for the first 60 devices.
    const std::string count = std::to_string(page_ * (currentPage_ + 1));
    GpsApiClient::Params params{{"vid", userid_}, {"count", count},
                                {"page", "0"},    {"order", "tname asc"},
                                {"search", ""},   {"jm", GpsApiClient::jmWithFields({userid_})}};
    auto screen = self();
    // A new ticket makes every earlier reload or sort answer stale, whether it succeeds or fails.
    const RecordTicket asked = listRequests_.next();
    GpsApiClient::requestMethod(
        "selTerList", std::move(params),
        [screen, asked](GpsEnvelope envelope) {
            if (screen->listRequests_.isLatest(asked)) screen->listAnswer(envelope, asked);
        },
        [screen, asked](platform::net::Error) {
            if (screen->listRequests_.isLatest(asked)) Banner::showError(kNetworkError);
        });
}

void HomeVC::listAnswer(const GpsEnvelope& envelope, RecordTicket asked) {
    const auto& result = envelope.result();
    if (result == "0") {
        // No devices (any more): a device moved away must not stay on screen.
        showDevices({}, asked, Car::Answer::list);
        isBinding_ = true;
        homeTable_->reloadData();
        showBindingPrompt();
        return;
    }
    // Any result other than "0" or "1", including none, keeps the current rows and shows the code
    // after the error text.
    if (result != "1") {
        Banner::showError(std::string(kNetworkError) + ",错误" + result.value_or(""));
        return;
    }

    Banner::showInfo("列表加载成功");
    std::vector<std::shared_ptr<Car>> homeArr;
    homeArr.reserve(envelope.items().size());
    for (const auto& item : envelope.items()) homeArr.push_back(Car::carWithItem(item, Car::Answer::list));
    // The flag follows the answer: an account that has just added its first device opens it.
    isBinding_ = homeArr.empty();
    // The prompt shows here only for a reload; after a load-more, isPull_ is false and the prompt
    // is skipped.
    if (isBinding_ && isPull_) showBindingPrompt();
    // Compared after showDevices to catch a load-more that brought nothing new: with 40 shown, 60
    // asked and 40 answered, the banner says every device is shown.
    const std::size_t shownBefore = homeList_.size();
    showDevices(std::move(homeArr), asked, Car::Answer::list);

    // isPull_ is false only after a load-more gesture; setting it back makes the next plain reload
    // count as a pull again.
    if (!isPull_) {
        isPull_ = true;
        const std::string shown = std::to_string(homeList_.size());
        // The stored count belongs to no account, so the banner goes by this list alone.
        if (homeList_.size() <= shownBefore) Banner::showInfo("已显示全部设备");
        // The preference is written only when the stored count differs from the new number of
        // rows.
        if (platform::preferences().get("count") != shown) saveUserID(shown);
    }
    homeTable_->reloadData();
}

void HomeVC::saveUserID(const std::string& count) { platform::writePreference("count", count); }

void HomeVC::insertRowAtTop() {
    std::weak_ptr<HomeVC> weak = self();
    platform::mainLoop().after(kGestureDelay, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->getListDataServer();
        // The spinner stops as soon as the request is sent, not when it answers.
        screen->homeTable_->pullToRefreshView()->stopAnimating();
    });
}

void HomeVC::insertRowAtBottom() {
    std::weak_ptr<HomeVC> weak = self();
    platform::mainLoop().after(kGestureDelay, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // The next request then asks for one more page of 20 from the start.
        ++screen->currentPage_;
        screen->isPull_ = false;
        screen->getListDataServer();
        screen->homeTable_->infiniteScrollingView()->stopAnimating();
    });
}

void HomeVC::getListSort() {
    platform::ui::GifHud::setGifWithImageName(kLoadingGif);
    platform::ui::GifHud::showWithOverlay();
    // isDesc_ flips on each press before the request goes out. The first press asks for "addtime
    // desc", the second for "tname asc", and so on.
    const bool byTime = !isDesc_;
    isDesc_ = byTime;
    const std::string order = byTime ? "addtime desc" : "tname asc";
    Banner::showInfo(byTime ? "按时间排序" : "按字母排序");

    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("getTerminalB");
    // The sort asks for up to 100 devices from page 0, whatever reload's page count is. jm is
    // built from the same values in the same order.
    args->setSoapParams(SoapParams{{"VipID", userid_},
                                   {"pageSize", "100"},
                                   {"currentPage", "0"},
                                   {"order", order},
                                   {"search", ""},
                                   {"jm", GpsApiClient::jmWithFields({userid_, "100", "0", order, ""})}});

    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    auto screen = self();
    const RecordTicket asked = listRequests_.next();
    request->success(
        [screen, request, asked] {
            // The HUD is dismissed on every answer, including answers that are no longer wanted.
            platform::ui::GifHud::dismiss();
            // A reload asked after the sort answers for the list: this answer is no longer wanted.
            if (!screen->listRequests_.isLatest(asked)) return;
            auto result = request->ServiceResult();
            if (!result->success()) {
                Banner::showError(kSortFailed);
                return;
            }
            result->xmlParse().setDataSource(result->filterXml());
            screen->sortAnswer(result->xmlParse().soapMessageResultXml("getTerminalB"), asked);
        },
        [screen, asked] {
            platform::ui::GifHud::dismiss();
            if (screen->listRequests_.isLatest(asked)) Banner::showError(kSortFailed);
        });
}

void HomeVC::sortAnswer(const SoapResult& result, RecordTicket asked) {
    const auto* cars = std::get_if<CarList>(&result);
    // An answer without the result element is a broken answer, not an account without devices.
    if (!cars) {
        Banner::showError(kSortFailed);
        return;
    }
    // These rows are read as soapTerminalList answers, not list answers as a reload's rows are.
    showDevices(*cars, asked, Car::Answer::soapTerminalList);
    isBinding_ = homeList_.empty();
    if (isBinding_) showBindingPrompt();
    homeTable_->reloadData();
}

void HomeVC::showBindingPrompt() {
    showAlert("绑定提示", "您目前还没有绑定设备，请先绑定设备", kBindingAlertTag, "暂不绑定", {"绑定设备"});
}

void HomeVC::toolbarBtn(int tag) {
    switch (tag) {
        case kSearchTag:
            search();
            break;
        case kTrackTag:
            // The binding check comes first, so an account without devices never reaches the
            // selection check.
            if (isBinding_) {
                Banner::showError("添加设备后才能进行跟踪哦!");
            } else if (isSelect_) {
                Banner::showError("请先选择车辆！");
            } else {
                intentToTrack();
            }
            break;
        case kHistoryTag:
            if (isBinding_) {
                Banner::showError("添加设备后才能回放行驶记录哦！");
            } else if (isSelect_) {
                Banner::showError("请先选择车辆！");
            } else {
                intentToHistory();
            }
            break;
        default:
            CarListVC::toolbarBtn(tag);
            break;
    }
}

std::optional<IndexPath> HomeVC::chosenRow(const std::string& bindingRefusal) const {
    if (isBinding_) {
        Banner::showError(bindingRefusal);
        return std::nullopt;
    }
    // A row number left over from an ended selection, or beyond a list that has since shrunk,
    // names no chosen device.
    int row = -1;
    // isSelect_ stays true from construction until a tap passes the status checks, and turns true
    // again when a tap is refused. from_chars leaves row at -1 when the text is not a number.
    if (!isSelect_ && temNumber_) std::from_chars(temNumber_->data(), temNumber_->data() + temNumber_->size(), row);
    if (row < 0 || static_cast<std::size_t>(row) >= homeList_.size()) {
        Banner::showError("请先选择车辆");
        return std::nullopt;
    }
    return IndexPath{0, row};
}

void HomeVC::intentToTrack() {
    if (auto ip = chosenRow("添加设备后才能进行跟踪哦！")) openDevice(homeList_[static_cast<std::size_t>(ip->row)], *ip);
}

void HomeVC::intentToHistory() {
    auto ip = chosenRow("添加设备后才能回放行驶记录哦！");
    if (!ip) return;
    // The row is deselected before replay opens, as openDevice does for tracking.
    homeTable_->deselectRowAtIndexPath(*ip, true);
    if (auto nav = navigationController()) {
        navigation().openReplay(nav, ReplayFrom::deviceList, homeList_[static_cast<std::size_t>(ip->row)], "历史回放");
    }
}

void HomeVC::search() {
    if (isBinding_) {
        Banner::showError("请您先添加设备");
    } else if (searchTF_->text().empty()) {
        Banner::showError("请输入终端名");
    } else if (auto nav = navigationController()) {
        // The search screen gets the typed text, and this list itself is not filtered.
        nav->pushViewController(std::make_shared<SearchVC>(searchTF_->text()), true);
    }
}

bool HomeVC::textFieldShouldReturn(platform::ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void HomeVC::fillCell(HomeCustomCell& cell, const Car& car) { cell.setCar(car); }

bool HomeVC::refuseRow(const Car& car, IndexPath ip) {
    // A refusal by status leaves no chosen row, because isSelect_ being true makes chosenRow
    // ignore temNumber_.
    if (refuseByStatus(car, ip)) {
        isSelect_ = true;
        return true;
    }
    isSelect_ = false;
    // The row is recorded before the binding check, but chosenRow refuses on isBinding_ before it
    // reads temNumber_.
    temNumber_ = std::to_string(ip.row);
    if (isBinding_) {
        Banner::showError("添加设备后才能进行跟踪哦！");
        return true;
    }
    return false;
}

bool HomeVC::refuseByStatus(const Car& car, IndexPath ip) {
    const std::string status = car.get(Car::carstate).value_or("");
    // "离线未定位" and "潜伏未定位" leave the row selected; every other refused status deselects it after
    // its message.
    bool deselect = true;
    if (status == "待机未上线") {
        QNBUTL::alert("待机未上线，暂时不能定位");
    } else if (status == "设备已过期") {
        showAlert("温馨提示", "您查询的终端已过期，请即时续费或联系卖家，以便继续享受我们的服务！", kExpiredAlertTag, "确定");
    } else if (status == "电压不符") {
        QNBUTL::alert("您查询的终端电压不符，请联系卖家，以便继续享受我们的服务");
    } else if (status == "在线未定位") {
        showAlert("温馨提示",
                  "设备数据上传平台成功,但暂未搜索到卫星信号,请确保安装位置上方无金属覆盖物,"
                  "首次定位时建议您行驶或移动一小段路程!",
                  kNoFixAlertTag, "确定");
    } else if (status == "离线未定位") {
        QNBUTL::alert("离线未定位，待机子上先后查询");
        deselect = false;
    } else if (status == "潜伏未定位") {
        QNBUTL::alert("潜伏未定位，待机子上先后查询");
        deselect = false;
    } else {
        // Any other status, including a missing one, lets the device open.
        return false;
    }
    if (deselect) homeTable_->deselectRowAtIndexPath(ip, true);
    return true;
}

void HomeVC::intentToMontor() {
    if (isBinding_) {
        Banner::showError("添加设备后才能进行多车监控哦！");
        return;
    }
    CarListVC::intentToMontor();
}

void HomeVC::cancelEditing() {
    CarListVC::cancelEditing();
    // Dropping the chosen row here means tracking and replay after the selection ends need a new
    // tap.
    temNumber_.reset();
    showSortItem();
}

void HomeVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // Only the binding alert is handled here; every other tag goes to the shared list's handling.
    if (alertView.tag() != kBindingAlertTag) {
        CarListVC::alertView(alertView, buttonIndex);
    } else if (buttonIndex != alertView.cancelButtonIndex()) {
        intentToAddDevice();
    }
}

}  // namespace tracker
