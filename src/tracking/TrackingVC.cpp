/*
 * Runs the tracking screen for one device. It polls the server on a repeating timer, keeps the
 * newest record in car_ and in the shared device record, and draws a marker and a callout bubble
 * at the fix. viewDidLoad builds the bar buttons, the map, route mode and the route button in that
 * order and then starts the refresh: RouteMode needs mapView_, and the route button needs
 * routeMode_. Answers pass through liveAnswer, which drops stale tickets and draws nothing while
 * route mode is on or the screen is hidden; a hidden screen sets redrawOnAppear_ for
 * viewWillAppear. Location and route callbacks go to route mode, and alert answers are dispatched
 * by alert tag.
 */
#include "tracking/TrackingVC.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "navigation/Navigation.h"
#include "platform/core/Preferences.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/records/CarFix.h"
#include "service/records/CarPosition.h"
#include "service/soap/ASIServiceArgs.h"
#include "shared/DeviceMarker.h"
#include "shared/ReplayRange.h"
#include "shared/SharedRecords.h"
#include "tracking/CallOutAnnotationView.h"
#include "tracking/CalloutOffset.h"
#include "tracking/CalloutStatusLine.h"
#include "tracking/MapTypeSegment.h"
#include "tracking/PlaybackChooser.h"
#include "util/QNBUTL.h"
#include "util/SystemUtil.h"
#include "util/XRControl.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::Rect;

constexpr const char* kNetworkError = "加载失败，网络通讯异常";
constexpr const char* kMarkerReuseIdentifier = "customAnnotation";
constexpr const char* kCalloutReuseIdentifier = "calloutview";
constexpr const char* kCueMark = "CueMark";
constexpr const char* kFirstFixMessage =
    "设备数据上传平台成功,但暂时还未搜索到卫星信号,请确保安装位置上方无金属覆盖物,首次定位时建议您行驶或移动一小段路程!";

// A record with no fields, for a screen opened without one.
const Car& orEmpty(const std::shared_ptr<Car>& car) {
    // A function-local static, so the returned reference stays valid for the whole program even
    // when car_ is null.
    static const Car empty;
    return car ? *car : empty;
}

}  // namespace

TrackingVC::TrackingVC(std::string versionT, std::string SNT) : versionT_(std::move(versionT)), SNT_(std::move(SNT)) {}

TrackingVC::~TrackingVC() {
    routeMode_.reset();
    mapView_.reset();
    // The repeating timer is stopped here. Its callback holds only a weak pointer, so without this
    // call it would keep firing and find nothing to lock.
    if (timer_) timer_->invalidate();
}

// shared_from_this needs the screen to be owned by a shared_ptr already. Only methods called after
// construction may use self() or the weak pointers made from it.
std::shared_ptr<TrackingVC> TrackingVC::self() { return std::static_pointer_cast<TrackingVC>(shared_from_this()); }

// A model in the list counts only if bit 0x2 of ctrl is set. For example, model "RI02D" with ctrl
// 3 gives true, while ctrl 1 falls through to FunctionMenu::hasPowerItem. buildRouteMode and
// buildRouteButton both call this, so the route button's images always match the button that is
// actually built.
bool TrackingVC::hasFunctionMenu(const Car& car) {
    const auto model = car.view(Car::model).value_or(std::string_view{});
    const long long ctrl = car.integer(Car::ctrl);
    if (StringExtensions::isOneOf(model, {"GT02D电动车", "ZI06R", "RI02D电动车", "RI02D"}) && (ctrl & 0x2) != 0) return true;
    return FunctionMenu::hasPowerItem(car);
}

void TrackingVC::viewDidLoad() {
    const auto& screenSize = platform::ui::screen().size;
    // A screen opened without a record gets an empty serial number, and device_ is still looked up
    // by that empty key.
    sn_ = orEmpty(car_).get(Car::sn).value_or(std::string());
    device_ = SharedRecords::device(sn_);
    if (car_) device_->hold(*car_);
    std::weak_ptr<TrackingVC> heard = self();
    // The watcher captures only a weak pointer, so the shared device record does not keep a closed
    // screen alive. The watch lasts as long as deviceWatch_ is held.
    deviceWatch_ = device_->watch([heard] {
        if (auto screen = heard.lock()) screen->deviceMoved();
    });
    view()->setBackgroundColor(Color::white());
    if (auto nav = navigationController()) {
        if (platform::ui::screen().systemVersionNumber() >= 7) nav->navigationBar()->setTranslucent(false);
        nav->setNavigationBarHidden(false);
    }
    // RID decides the rules that depend on the account: "9" blocks commands in intentToOrder, and
    // "1", "4", "5" or "7" adds the transfer item in menuViewShow.
    temStr_ = platform::preferences().get("RID");

    buildBarButtons();

    locService_ = std::make_shared<platform::map::LocationService>();
    locService_->start();
    pointAnnotation_ = std::make_shared<CustomPointAnnotation>();
    locationManager_ = std::make_shared<platform::kits::LocationManager>();
    // The screen uses the phone's position only while it is shown.
    if (platform::ui::screen().systemVersionNumber() >= 8) locationManager_->requestWhenInUseAuthorization();
    locationManager_->setDelegate(weakSelf<TrackingVC>());
    locationManager_->setDesiredAccuracy(platform::kits::LocationAccuracy::Best);
    locationManager_->startUpdatingLocation();

    buildMap(screenSize.width, screenSize.height);
    menuView2_ = std::make_shared<platform::ui::View>(Rect{screenSize.width, 0, 0, 0});
    menuView2_->setClipsToBounds(true);
    menuView2_->setBackgroundColor(Color::clear());
    // Must come after buildMap, because RouteMode takes mapView_, and before buildRouteButton,
    // which hands its button to routeMode_.
    buildRouteMode();
    buildRouteButton(screenSize.width);

    // Schedules the repeating timer and sends the first request at once.
    startRefresh();
    getAppIsroad();

    std::weak_ptr<TrackingVC> weak = self();
    // A tap anywhere on the map toggles the callout through closeWindowt.
    mapView_->addGestureRecognizer(std::make_shared<platform::ui::GestureRecognizer>(
        platform::ui::GestureRecognizer::Kind::Tap, [weak](platform::ui::GestureRecognizer&) {
            if (auto screen = weak.lock()) screen->closeWindowt();
        }));
}

void TrackingVC::buildBarButtons() {
    std::weak_ptr<TrackingVC> weak = self();
    auto back = std::make_shared<Button>(Rect{0, 0, 80, 30});
    back->setTitle("设备列表");
    back->setTitleColor(Color::white());
    back->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->leftClick();
    });
    navigationItem().setLeftBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(back));

    auto move = std::make_shared<Button>(Rect{0, 0, 25, 25});
    move->setBackgroundImage("设备转移");
    // TouchDown fires when the finger presses, not when it lifts, unlike the back button.
    move->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->intentToMove();
    });
    navigationItem().setRightBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(move));
}

void TrackingVC::buildMap(double width, double height) {
    mapView_ = std::make_shared<platform::map::MapView>(Rect{0, 0, width, height - 64});
    level_ = kLevel;
    mapView_->setZoomLevel(kLevel);
    mapView_->setDelegate(weakSelf<TrackingVC>());
    // With no fix in the record, the map keeps its default centre until drawCar places the marker.
    if (const auto at = CarFix::of(orEmpty(car_))) mapView_->setCenterCoordinate(*at, true);

    segment_ = std::make_shared<platform::ui::SegmentedControl>(std::vector<std::string>{"普通地图", "卫星图"},
                                                                Rect{(width - 180) / 2, height - 164, 180, 30});
    segment_->setTintColor(Color::rgb255(100, 189, 6));
    segment_->setSelectedSegmentIndex(0);
    std::weak_ptr<TrackingVC> weak = self();
    segment_->addTarget(ControlEvent::ValueChanged, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->changeMapType();
    });
    // Both zoom buttons share one action, which tells them apart by tag. Minus sits 47 points
    // under plus, the height of each button, so the two touch edge to edge.
    const auto zoom = [weak](platform::ui::Control& sender) {
        if (auto screen = weak.lock()) screen->getMapLevel(sender.tag());
    };

    btnPlus_ = std::make_shared<Button>(Rect{width - 50, height - 250, 42, 47});
    btnPlus_->setTag(kPlusTag);
    btnPlus_->setImage("home_map_plus.png");
    btnPlus_->addTarget(ControlEvent::TouchDown, zoom);
    btnMinus_ = std::make_shared<Button>(Rect{width - 50, height - 203, 42, 47});
    btnMinus_->setTag(kMinusTag);
    btnMinus_->setImage("home_map_minus.png");
    btnMinus_->addTarget(ControlEvent::TouchDown, zoom);

    view()->addSubview(mapView_);
    view()->addSubview(segment_);
    view()->addSubview(btnPlus_);
    view()->addSubview(btnMinus_);
}

void TrackingVC::buildRouteButton(double width) {
    std::weak_ptr<TrackingVC> weak = self();
    const auto route = [weak] {
        if (auto screen = weak.lock()) screen->getMyLocation();
    };
    // With a function menu, route mode drives the menu's location button and its caption, and only
    // the menu's more button is added here. Otherwise a standalone button goes at the top right.
    if (hasFunctionMenu(orEmpty(car_))) {
        menu_ = FunctionMenu::create(orEmpty(car_), width, route, [weak](bool open) {
            if (auto screen = weak.lock()) screen->menuToggled(open);
        });
        routeMode_->setRouteButton(menu_->locationBtn(), menu_->label1());
        view()->addSubview(menu_->moreBtn());
        return;
    }
    routeButton_ = std::make_shared<Button>(Rect{width - 50, 10, 40, 40});
    routeButton_->setImage("location2.png");
    routeButton_->addTarget(ControlEvent::TouchUpInside, [route](platform::ui::Control&) { route(); });
    routeMode_->setRouteButton(routeButton_);
    view()->addSubview(routeButton_);
}

void TrackingVC::buildRouteMode() {
    const bool withMenu = hasFunctionMenu(orEmpty(car_));
    // Fields fill in declaration order, so withMenu sets announcesStart as well as choosing the
    // images. announcesEnd stays true and selectsButton stays false.
    RouteModeLook look{withMenu ? "单个定位蓝.png" : "location1.png", withMenu ? "单个定位白.png" : "location2.png",
                       withMenu};
    std::weak_ptr<TrackingVC> weak = self();
    RouteModeHost host{
        [weak] {
            // Pausing pushes the timer's next fire to the distant future rather than stopping it,
            // so resuming only needs a new fire date.
            if (auto screen = weak.lock(); screen && screen->timer_) screen->timer_->setFireDate(platform::Timer::distantFuture());
        },
        [weak] {
            // A new request is sent only when resumeRefresh actually restarted the timer. A hidden
            // screen or a missing timer sends nothing.
            if (auto screen = weak.lock(); screen && screen->resumeRefresh()) screen->getInfoDataServer();
        },
        [weak] {
            auto screen = weak.lock();
            // Without a screen or a record the destination is a default-constructed coordinate.
            if (!screen || !screen->car_) return platform::Coordinate{};
            return platform::Coordinate{CarPosition::getLatitude(*screen->car_), CarPosition::getLongitude(*screen->car_)};
        },
        weakSelf<TrackingVC>()};
    routeMode_ = std::make_unique<RouteMode>(mapView_, locService_, locationManager_, weakSelf<TrackingVC>(),
                                             std::move(look), std::move(host));
}

void TrackingVC::startRefresh() {
    std::weak_ptr<TrackingVC> weak = self();
    // The timer's first fire comes only after kRefreshInterval, so getInfoDataServer is also
    // called directly to fill the map at once.
    timer_ = platform::mainLoop().scheduleTimer(kRefreshInterval, true, [weak] {
        if (auto screen = weak.lock()) screen->getInfoDataServer();
    });
    getInfoDataServer();
}

void TrackingVC::viewWillAppear(bool /*animated*/) {
    mapView_->viewWillAppear();
    mapView_->setDelegate(weakSelf<TrackingVC>());
    locService_->setDelegate(weakSelf<TrackingVC>());
    routeMode_->setSearchDelegate(weakSelf<TrackingVC>());
    // The pending-redraw flag is cleared even in route mode, so a redraw owed from a hidden period
    // is dropped while a route is shown.
    const bool redraw = std::exchange(redrawOnAppear_, false);
    // Route mode keeps its route and its pause: leaving it asks for the device again.
    if (!followsDevice()) return;
    // A fire date in the past makes the timer fire at once, then keep its repeat interval.
    if (timer_) timer_->setFireDate(platform::Timer::distantPast());
    if (redraw) drawCar();
}

void TrackingVC::viewWillDisappear(bool /*animated*/) {
    if (timer_) timer_->setFireDate(platform::Timer::distantFuture());
    mapView_->viewWillDisappear();
    // The delegates are cleared here and set again in viewWillAppear, so a hidden screen gets no
    // map or route-search callbacks.
    mapView_->setDelegate({});
    routeMode_->setSearchDelegate({});
    locService_->stop();
}

void TrackingVC::getInfoDataServer() {
    GpsApiClient::Params params{{"sn", sn_}, {"jm", GpsApiClient::jmWithFields({sn_})}};
    // The success callback holds a strong pointer, so the screen lives until its answer arrives.
    // Each request takes a fresh ticket, which liveAnswer checks.
    auto screen = self();
    const RecordTicket asked = liveAnswers_.next();
    GpsApiClient::requestMethod(
        "selTerGZ", std::move(params), [screen, asked](GpsEnvelope envelope) { screen->liveAnswer(envelope, asked); },
        [](platform::net::Error) { platform::ui::Banner::showError(kNetworkError); });
}

void TrackingVC::liveAnswer(const GpsEnvelope& envelope, RecordTicket asked) {
    // Drops the answer unless the result is "1", at least one item came back and liveAnswers_
    // still accepts this request's ticket.
    if (envelope.result() != "1" || envelope.items().empty() || !liveAnswers_.take(asked)) return;
    // Only the last record counts: the others are not built.
    car_ = Car::carWithItem(envelope.items().back(), Car::Answer::live);
    // Hands the new record to the shared device record under the same ticket, so other screens
    // watching that device see it too.
    device_->read(asked, *car_, Car::Answer::live);
    // An answer asked before route mode began leaves the route alone.
    if (!followsDevice()) return;
    // A hidden map has no delegate to draw with: the answer is drawn when the screen is back.
    if (isAppearing()) {
        drawCar();
    } else {
        redrawOnAppear_ = true;
    }
}

void TrackingVC::deviceMoved() {
    if (!car_) return;
    // Copies the shared device's latest state into this screen's record before any redraw.
    device_->writeInto(*car_);
    // Only an open callout needs rebuilding. The marker is left where it is.
    if (!calloutMapAnnotation_) return;
    // A hidden map has no delegate to draw with: the callout is drawn again when the screen is back.
    if (!isAppearing()) {
        redrawOnAppear_ = true;
        return;
    }
    removeCallout();
    openCalloutAtFix();
}

void TrackingVC::drawCar() {
    // The old marker and callout are removed first, so each answer leaves at most one of each.
    mapView_->removeAnnotation(pointAnnotation_);
    removeCallout();
    // Without a fix there is neither a marker nor a callout to show.
    const auto at = CarFix::of(orEmpty(car_));
    if (!at) return;
    pointAnnotation_->setCoordinate(*at);
    mapView_->setCenterCoordinate(*at, true);
    mapView_->addAnnotation(pointAnnotation_);
    // isFlag_ true means the user closed the bubble with a map tap, so refreshes keep it closed.
    if (!isFlag_) openCallout(*at);
}

// Route mode's location flag marks it as on. While it is set, the screen neither draws the device
// nor follows it.
bool TrackingVC::followsDevice() const { return !routeMode_->locationflag(); }

bool TrackingVC::resumeRefresh() {
    // Returns false, without touching the timer, when there is no timer or the screen is not
    // showing.
    if (!timer_ || !isAppearing()) return false;
    timer_->setFireDate(platform::Timer::distantPast());
    return true;
}

void TrackingVC::getAppIsroad() {
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("AppIsroad_all");
    // Uses SNT_, the serial number the screen was constructed with, not sn_ taken from the record.
    args->setSoapParams(SoapParams{{"sn", SNT_}, {"jm", GpsApiClient::jmWithFields({SNT_})}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    // The answer carries nothing the screen shows; only a failure is told.
    request->success(
        [request] {
            if (!request->ServiceResult()->success()) platform::ui::Banner::showError(kNetworkError);
        },
        [] { platform::ui::Banner::showError(kNetworkError); });
}

void TrackingVC::leftClick() {
    if (auto nav = navigationController()) navigation().backToList(nav, {userID1_, homeList_, wxbd_});
}

void TrackingVC::getMyLocation() {
    // The menu gets FunctionMenu::kRouteClose through delay1 before route mode switches.
    if (menu_) menu_->delay1(FunctionMenu::kRouteClose);
    routeMode_->getMyLocation();
}

void TrackingVC::moreBtnClick() {
    if (menu_) menu_->moreBtnClick();
}

void TrackingVC::menuToggled(bool open) {
    // While the menu is open, the map, the map-type control and the zoom buttons take no touches.
    for (const auto& control : std::initializer_list<std::shared_ptr<platform::ui::View>>{mapView_, segment_, btnMinus_, btnPlus_}) {
        control->setUserInteractionEnabled(!open);
    }
    if (open) {
        removeCallout();
        if (timer_) timer_->setFireDate(platform::Timer::distantFuture());
        return;
    }
    // Closed behind a pushed screen: the appearance resumes the refresh and redraws the map.
    if (!isAppearing()) {
        redrawOnAppear_ = true;
        return;
    }
    // Route mode keeps the refresh paused and the map to its route.
    if (!followsDevice()) return;
    resumeRefresh();
    // Reopens the callout only if none is open, so a callout opened in the meantime is not
    // duplicated.
    if (!calloutMapAnnotation_) openCalloutAtFix();
}

void TrackingVC::closeWindowt() {
    removeCallout();
    // Each call flips the callout. With the bubble shown (isFlag_ false), a tap removes it and
    // sets isFlag_. The next tap clears the flag and reopens it at the fix. The bubble's message
    // button uses this too.
    isFlag_ = !isFlag_;
    if (!isFlag_) openCalloutAtFix();
}

void TrackingVC::getMapLevel(int tag) {
    // Starts from the map's current zoom rather than level_, so pinch zooms done in the meantime
    // are counted.
    level_ = static_cast<float>(mapView_->zoomLevel());
    if (tag == kPlusTag) {
        level_ += 1;
        // At kMaxZoomLevel, plus gives kMaxZoomLevel + 1, shows the alert and sets the level back,
        // so the map is set to the zoom it already had.
        if (level_ > platform::map::MapView::kMaxZoomLevel) {
            QNBUTL::alert("地图等级已最大");
            level_ = static_cast<float>(platform::map::MapView::kMaxZoomLevel);
        }
    } else if (tag == kMinusTag) {
        level_ -= 1;
        if (level_ < platform::map::MapView::kMinZoomLevel) {
            QNBUTL::alert("地图等级已最小");
            level_ = static_cast<float>(platform::map::MapView::kMinZoomLevel);
        }
    } else {
        // An unknown tag returns before setZoomLevel, so level_ keeps the map's current zoom.
        return;
    }
    mapView_->setZoomLevel(level_);
}

void TrackingVC::changeMapType() { showMapTypeOfSegment(*segment_, *mapView_); }

void TrackingVC::intentToHistory() {
    std::weak_ptr<TrackingVC> weak = self();
    alertViewPlay_ = platform::ui::CustomDialog::create();
    alertViewPlay_->setButtonTitles({"取  消"});
    // The chooser reports taps by tag to btnClick, and the dialog's own cancel button closes it.
    alertViewPlay_->setContainerView(PlaybackChooser::customPlaybackDialog([weak](int tag) {
        if (auto screen = weak.lock()) screen->btnClick(tag);
    }));
    alertViewPlay_->setTag(kPlaybackChooserTag);
    alertViewPlay_->show();
}

void TrackingVC::btnClick(int tag) {
    const auto title = PlaybackChooser::titleForTag(tag);
    // A tag with no title is ignored and the dialog stays open.
    if (!title) return;
    if (alertViewPlay_) alertViewPlay_->close();
    if (auto nav = navigationController()) navigation().openReplay(nav, ReplayFrom::tracking, car_, *title);
}

void TrackingVC::intentToOrder() {
    // The trial account, RID "9", may not send commands.
    if (temStr_ == "9") {
        QNBUTL::alert("体验账户不能设置命令");
        return;
    }
    const Car& car = orEmpty(car_);
    const auto state = car.view(Car::carstate).value_or(std::string_view{});
    const auto model = car.view(Car::model).value_or(std::string_view{});
    const bool offline = state.find("离线") != std::string_view::npos;
    const bool sleeping = state.find("休眠") != std::string_view::npos;
    const std::initializer_list<std::string_view> kOfflineModels{"VE03V+", "DU03RE", "H1", "RI02D",
                                                                 "RI02D电动车", "ZO02D", "ZE03Dudiz"};
    // Checks run in order. A state with neither "离线" nor "休眠" opens commands. "离线" alone opens
    // them only for kOfflineModels, otherwise it alerts. Any state containing "休眠" opens them for
    // "ZA03D" or kOfflineModels and offers a wake-up otherwise. A state containing both words
    // takes the "休眠" branch.
    if (!offline && !sleeping) return pushOrderVC();
    if (!sleeping) {
        if (StringExtensions::isOneOf(model, kOfflineModels)) return pushOrderVC();
        QNBUTL::alert("离线状态下不能进行命令设置,请唤醒设备后重试");
        return;
    }
    if (model == "ZA03D" || StringExtensions::isOneOf(model, kOfflineModels)) return pushOrderVC();
    offerWakeUp();
}

void TrackingVC::pushOrderVC() {
    if (auto nav = navigationController()) navigation().openCommands(nav, car_, wxbd_.value_or(std::string()));
}

std::string TrackingVC::sim() const { return orEmpty(car_).get(Car::sim).value_or(std::string()); }

void TrackingVC::offerWakeUp() {
    // A number too short to carry the prefix is an ordinary SIM.
    if (sim().starts_with("106")) {
        hxxmAlert_ = platform::ui::AlertView::create("温馨提示", "休眠状态下无法操作，是否进行唤醒操作？",
                                                     weakSelf<TrackingVC>(), "取消", {"确定"});
        hxxmAlert_->setTag(kWakePromptTag);
        hxxmAlert_->show();
        return;
    }
    auto dial = platform::ui::AlertView::create(
        "温馨提示", "休眠状态下无法操作，拨打设备内SIM卡可临时唤醒，是否进行拨打？", weakSelf<TrackingVC>(), "取消", {"拨号"});
    dial->setTag(kDialPromptTag);
    dial->show();
}

void TrackingVC::menuViewShow() {
    const double width = platform::ui::screen().size.width;
    // Built afresh each time, so that the list never holds two sets of buttons.
    while (!menuView2_->subviews().empty()) menuView2_->subviews().back()->removeFromSuperview();
    const bool withTransfer = StringExtensions::isOneOf(temStr_.value_or(std::string()), {"1", "4", "5", "7"});
    std::weak_ptr<TrackingVC> weak = self();
    // Captures by reference, which holds only because it is called within this function. Each
    // button's action copies weak by value.
    const auto addButton = [&](const char* title, int tag, Rect frame) {
        auto button = std::make_shared<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::black());
        button->setTag(tag);
        button->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) screen->menuBtnClickd(sender.tag());
        });
        menuView2_->addSubview(button);
    };
    // With the transfer item, the panel is 99 points high for two 38-point buttons; without it, 50
    // points for one.
    const double height = withTransfer ? 99 : 50;
    menuView2_->addSubview(
        std::make_shared<platform::ui::ImageView>(Rect{0, 0, 115, height}, withTransfer ? "BG2.png" : "BG1.png"));
    addButton("设备信息", 5, {5, withTransfer ? 12.0 : 9.0, 105, 38});
    if (withTransfer) addButton("设备转移", 1, {5, 52, 105, 38});

    // A true isMenuView_ makes this call open the panel, then clears the flag. A false one
    // collapses the panel to zero size and sets the flag. Callers set it false first to force the
    // panel closed.
    if (isMenuView_) {
        isMenuView_ = false;
        view()->addSubview(menuView2_);
        menuView2_->setFrame({width - 115, 0, 115, height});
    } else {
        isMenuView_ = true;
        menuView2_->setFrame({width - 10, 0, 0, 0});
    }
}

void TrackingVC::menuBtnClickd(int tag) {
    // Tags 5 and 1 come from menuViewShow's buttons, and each tag opens the screen or action it
    // names.
    switch (tag) {
        case 1:
            return intentToMove();
        case 3:
            return intentToOrder();
        case 4:
            return intentToHistory();
        case 5:
            return intentToMessage();
        default:
            return;
    }
}

void TrackingVC::radioButtonSelectedAtIndex(unsigned index, const std::string& group) {
    if (group == "state group") stateIndex_ = index;
    if (group == "type group") typeIndex_ = index;
}

void TrackingVC::intentToMessage() {
    // Clearing the flag makes menuViewShow collapse the panel before the next screen is pushed.
    isMenuView_ = false;
    menuViewShow();
    if (auto nav = navigationController()) navigation().openDeviceInformation(nav, car_);
}

void TrackingVC::intentToMove() {
    isMenuView_ = false;
    menuViewShow();
    if (auto nav = navigationController()) navigation().openTransfer(nav, car_);
}

void TrackingVC::pickerDone(platform::ui::View& picker, const std::string& result) {
    // A refused pick is not kept: the button and its text keep the last accepted one.
    if (isBtnYESorNO_) {
        // Keeps the first ten characters as the date part of the result.
        const std::string picked = result.substr(0, 10);
        // Without an internet date there is no today to compare with: the pick is taken.
        if (const auto today = ReplayRange::clockToday();
            today && ReplayRange::dayNumber(picked) > ReplayRange::dayNumber(*today)) {
            QNBUTL::alert("选择回放的日期不能超过今天");
            return;
        }
        selectDateStr_ = picked;
        if (dateBtn_) dateBtn_->setTitle(selectDateStr_);
    } else {
        switch (ReplayRange::checkSpan(result)) {
            case ReplayRange::SpanCheck::over24Hours: QNBUTL::alert("时间不能超过24小时"); return;
            case ReplayRange::SpanCheck::startAfterEnd: QNBUTL::alert("开始时间必须小于结束时间"); return;
            case ReplayRange::SpanCheck::passes: break;
        }
        showTimeStr_ = ReplayRange::spanText(result);
        if (timeBtn_) timeBtn_->setTitle(showTimeStr_);
    }
    // Only an accepted pick removes the picker. After an alert it stays open for another try.
    picker.removeFromSuperview();
}

bool TrackingVC::isValidateMobile(std::string_view text) {
    // Matches an 11-digit number starting with 1, such as 13800000000, or 7 to 8 digits with an
    // optional area code and dash, such as 010-1234567 or 1234567.
    return StringExtensions::matchesWhole(text, R"(^(?:(?:1\d{10})|(?:0(?:10|2[0-57-9]|[3-9]\d{2})-)?\d{7,8})$)");
}

bool TrackingVC::isValidateEmail(std::string_view text) { return SystemUtil::isValidateEmail(text); }

// The * allows zero digits, so the empty string is accepted.
bool TrackingVC::isValidateMumber(std::string_view text) { return StringExtensions::matchesWhole(text, "^[0-9]*$"); }

void TrackingVC::saveCueMark(const std::string& text) { platform::writePreference("CueMark", text); }

void TrackingVC::saveDormancy(const std::string& text) { platform::writePreference("Dormancy", text); }

void TrackingVC::removeCallout() {
    // Does nothing if no callout is open. Resetting the pointer marks the callout as closed for
    // later checks.
    if (!calloutMapAnnotation_) return;
    mapView_->removeAnnotation(calloutMapAnnotation_);
    calloutMapAnnotation_.reset();
}

void TrackingVC::openCallout(platform::Coordinate at) {
    calloutMapAnnotation_ = std::make_shared<CalloutMapAnnotation>(at.latitude, at.longitude);
    mapView_->addAnnotation(calloutMapAnnotation_);
}

void TrackingVC::openCalloutAtFix() {
    if (const auto at = CarFix::of(orEmpty(car_))) openCallout(*at);
}

std::shared_ptr<platform::map::AnnotationView> TrackingVC::viewForAnnotation(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) {
    // Cleared on every call, so only a marker request leaves a sector image in picture_.
    picture_.reset();
    // Chooses the view by the annotation's kind and returns nullptr for any other kind.
    if (std::dynamic_pointer_cast<CustomPointAnnotation>(annotation)) return markerView(annotation);
    if (std::dynamic_pointer_cast<CalloutMapAnnotation>(annotation)) return calloutView(map, annotation);
    if (auto node = std::dynamic_pointer_cast<RouteAnnotation>(annotation)) return routeMode_->getRouteAnnotationView(map, node);
    return nullptr;
}

std::shared_ptr<platform::map::OverlayView> TrackingVC::viewForOverlay(
    platform::map::MapView& /*map*/, const std::shared_ptr<platform::map::Overlay>& overlay) {
    // Every overlay is handed to route mode's line view.
    return RouteMode::routeLineView(overlay);
}

void TrackingVC::didGetDrivingRoute(platform::map::RouteSearch& search, const platform::map::DrivingRouteResult& result,
                                    int errorCode) {
    routeMode_->didGetDrivingRoute(search, result, errorCode);
}

void TrackingVC::didUpdateLocations(platform::kits::LocationManager& /*manager*/,
                                    const std::vector<platform::Coordinate>& /*locations*/) {
    routeMode_->didUpdateLocations();
}

void TrackingVC::didFailWithError(platform::kits::LocationManager& /*manager*/, platform::kits::LocationError error) {
    routeMode_->didFailWithError(error);
}

void TrackingVC::didChangeAuthorizationStatus(platform::kits::LocationManager& /*manager*/,
                                              platform::kits::AuthorizationStatus status) {
    routeMode_->didChangeAuthorizationStatus(status);
}

void TrackingVC::willStartLocatingUser() { routeMode_->willStartLocatingUser(); }

void TrackingVC::didUpdateUserHeading(const platform::map::UserLocation& location) {
    routeMode_->didUpdateUserHeading(location);
}

std::shared_ptr<platform::map::AnnotationView> TrackingVC::markerView(
    const std::shared_ptr<platform::map::Annotation>& marker) {
    // A new pin is made on each call rather than dequeued, and its image and offset come from the
    // current record.
    anntationview_ = std::make_shared<platform::map::PinAnnotationView>(marker, kMarkerReuseIdentifier);
    const auto look = DeviceMarker::look(orEmpty(car_));
    picture_ = look.sectorImage;
    anntationview_->setImageNamed(look.image);
    anntationview_->setCenterOffset(look.centerOffset);
    anntationview_->setCanShowCallout(false);
    return anntationview_;
}

std::shared_ptr<platform::map::AnnotationView> TrackingVC::calloutView(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& anchor) {
    // A reused bubble already has its cell, so only a new bubble builds one. Every bubble is
    // filled again, because a reused one still shows its last record.
    auto bubble = std::dynamic_pointer_cast<CallOutAnnotationView>(map.dequeueReusableAnnotationView(kCalloutReuseIdentifier));
    if (!bubble) {
        bubble = std::make_shared<CallOutAnnotationView>(anchor, kCalloutReuseIdentifier);
        auto cell = std::make_shared<BusPointCell>();
        bubble->contentView()->addSubview(cell);
        bubble->setBusInfoView(cell);
        bubble->setCornerRadius(5);
        bubble->setClipsToBounds(true);
    }
    fillCallout(*bubble);
    return bubble;
}

void TrackingVC::fillCallout(CallOutAnnotationView& bubble) {
    const Car& car = orEmpty(car_);
    const auto& cell = *bubble.busInfoView();
    const auto status = CalloutStatusLine::forCar(car);
    cell.statusLabel()->setText(status.text);
    // A dormant status stores "YES" under the Dormancy key. A first-fix status may show the
    // one-time hint.
    if (status.dormant) saveDormancy("YES");
    if (status.firstFix) showFirstFixHint();
    cell.addressButton()->setTitle("地址:" + car.get(Car::address).value_or(std::string()));
    cell.nameLabel()->setText(car.get(Car::tName).value_or(std::string()));
    cell.timeLabel()->setText("时间:" + car.get(Car::gpstime).value_or(std::string()));
    bubble.setCenterOffset(
        CalloutOffset::centerOffset(car, bubble.frame().size().height, platform::ui::screen().size.height));

    std::weak_ptr<TrackingVC> weak = self();
    // Old targets are removed first, because a reused bubble's buttons would otherwise gather one
    // more action each time it is filled and fire them all.
    const auto wire = [&weak](const std::shared_ptr<Button>& button, void (TrackingVC::*action)()) {
        button->removeTargets(ControlEvent::TouchUpInside);
        button->addTarget(ControlEvent::TouchUpInside, [weak, action](platform::ui::Control&) {
            if (auto screen = weak.lock()) (screen.get()->*action)();
        });
    };
    wire(cell.historyButton(), &TrackingVC::intentToHistory);
    wire(cell.orderButton(), &TrackingVC::intentToOrder);
    wire(cell.addressButton(), &TrackingVC::intentToMessage);
    wire(cell.messageButton(), &TrackingVC::closeWindowt);
}

void TrackingVC::showFirstFixHint() {
    // Shown until the user has answered it once, which stores kCueMark, and never twice at a time.
    // firstFixHint_ is weak, so it does not keep a dismissed alert alive.
    if (platform::preferences().get("CueMark") == kCueMark) return;
    if (auto shown = firstFixHint_.lock(); shown && shown->isVisible()) return;
    auto alert = platform::ui::AlertView::create("温馨提示", kFirstFixMessage, weakSelf<TrackingVC>(), "确定");
    alert->setTag(kFirstFixAlertTag);
    alert->show();
    firstFixHint_ = alert;
}

void TrackingVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    switch (alertView.tag()) {
        case kFirstFixAlertTag:
            // The only button of this alert is its cancel title, at index 0.
            if (buttonIndex == 0) saveCueMark(kCueMark);
            return;
        case RouteMode::kLocationAlertTag:
            routeMode_->locationAlertAnswer(buttonIndex);
            return;
        case kWakePromptTag:
            // Index 0 is the cancel button. An empty SIM number sends nothing.
            if (buttonIndex == 0 || sim().empty()) return;
            if (hxxmAlert_) hxxmAlert_->dismiss();
            // The "submitted" alert is shown only if sending the wake-up SMS reports success.
            if (!wakeUp_->wlxmsendWithMobile(sim(), WakeUpSms::kContent)) return;
            {
                auto submitted =
                    platform::ui::AlertView::create("唤醒命令已提交，请稍等几分钟！", std::nullopt, weakSelf<TrackingVC>(),
                                                    std::nullopt, {"OK"});
                submitted->setTag(kWakeSubmittedTag);
                submitted->show();
            }
            return;
        case kDialPromptTag:
            if (buttonIndex != 0 && !sim().empty()) XRControl::dial(view(), sim());
            return;
        default:
            return;
    }
}

void TrackingVC::didSelectAnnotationView(platform::map::MapView& map,
                                         const std::shared_ptr<platform::map::AnnotationView>& view) {
    // Only the device marker opens a callout when selected.
    if (!view || !std::dynamic_pointer_cast<CustomPointAnnotation>(view->annotation())) return;
    const auto at = view->annotation()->coordinate();
    // Selecting the marker again while its callout is open at the same spot changes nothing.
    if (calloutMapAnnotation_ && calloutMapAnnotation_->coordinate() == at) return;
    removeCallout();
    openCallout(at);
    map.setCenterCoordinate(at, true);
}

void TrackingVC::didDeselectAnnotationView(platform::map::MapView& /*map*/,
                                           const std::shared_ptr<platform::map::AnnotationView>& view) {
    if (!calloutMapAnnotation_ || !view || !view->annotation()) return;
    // Deselecting the bubble itself leaves it open.
    if (std::dynamic_pointer_cast<CallOutAnnotationView>(view)) return;
    if (view->annotation()->coordinate() != calloutMapAnnotation_->coordinate()) return;
    removeCallout();
    // Clearing isFlag_ lets the next drawCar open the callout again.
    isFlag_ = false;
}

}  // namespace tracker
