/*
 * Shows one device in a tab: a status card on top, a map below it and a run panel resting on the
 * tab bar. While the tab is visible a repeating timer asks for the device. Only answers that
 * liveAnswers_ accepts replace car_; each is passed to the shared device record, shown on card and
 * panel, and moves the single device marker. Route mode is handled by RouteMode: through the host
 * callbacks it pauses the timer while active and resumes it with one fresh ask on leaving. Map,
 * location and alert callbacks are forwarded to it. The expand button switches between a small map
 * and a full-height one and shows or hides the map controls. updateViewConstraints recomputes all
 * frames from screen size, expansion and model.
 */
#include "tracking/OtherTrackVC.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/core/RunLoop.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/records/CarFix.h"
#include "service/records/CarPosition.h"
#include "shared/SharedRecords.h"
#include "tracking/MapTypeSegment.h"
#include "tracking/RouteAnnotation.h"
#include "tracking/XuHangVC.h"
#include "util/StringExtensions.h"
#include "util/XRControl.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::ControlState;
using platform::ui::Rect;

constexpr const char* kMarkerReuseIdentifier = "customAnnotation";
// Only this model's run panel reacts to a tap, which opens XuHangVC.
constexpr const char* kRangeNoteModel = "ZU02REDAR";
// The card takes 40% of the screen height. On a 667 high screen that is 266.8.
constexpr double kCardShare = 0.4;
// Room of the navigation and status bars above the tab's view, which the layout's screen
// coordinates include.
constexpr double kNavigationArea = 64;
// Room of the container's tab bar at the bottom of the view, under the separator line.
constexpr double kTabBarRoom = 50;

Color green() { return Color::rgb255(100, 189, 6); }

std::string text(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

}  // namespace

// The timer is stopped so the run loop fires it no more. Its callback holds the tab only weakly.
OtherTrackVC::~OtherTrackVC() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<OtherTrackVC> OtherTrackVC::self() {
    return std::static_pointer_cast<OtherTrackVC>(shared_from_this());
}

void OtherTrackVC::viewDidLoad() {
    // A handed-over car replaces car_. Without one, car_ must already be set, because the next
    // line dereferences it.
    handOver_ = ContainerHandOver::of(*this);
    if (handOver_.car) car_ = handOver_.car;
    sn_ = text(*car_, Car::sn);
    // This asks once on load; viewWillAppear asks again.
    getInfoDataServer();
    view()->setUserInteractionEnabled(true);
    if (auto nav = navigationController()) nav->navigationBar()->setBarTintColor(green());
    configUI();
    loadData();
}

void OtherTrackVC::configUI() {
    const auto& screenSize = platform::ui::screen().size;
    const double width = screenSize.width;
    const double height = screenSize.height;

    // Both card frames are placeholders; updateViewConstraints moves the card to sit right above
    // the map.
    carBg_ = std::make_shared<platform::ui::View>(Rect{0, 0, width, kCardShare * height});
    carBg_->setBackgroundColor(Color::white());
    view()->addSubview(carBg_);
    carcell_ = std::make_shared<CarCell>(Rect{0, 0, width, kCardShare * height});
    carBg_->addSubview(carcell_);

    // mapBg_ has no frame until updateViewConstraints runs at the end of configUI.
    mapBg_ = std::make_shared<platform::ui::View>();
    mapBg_->setBackgroundColor(Color::white());
    view()->addSubview(mapBg_);
    buildMap(width, height);

    locationManager_ = std::make_shared<platform::kits::LocationManager>();
    // The tab uses the phone's position only while it is shown.
    if (platform::ui::screen().systemVersionNumber() >= 8) locationManager_->requestWhenInUseAuthorization();
    locationManager_->setDelegate(weakSelf<OtherTrackVC>());
    locationManager_->setDesiredAccuracy(platform::kits::LocationAccuracy::Best);
    locationManager_->startUpdatingLocation();

    locService_ = std::make_shared<platform::map::LocationService>();
    locService_->setDelegate(weakSelf<OtherTrackVC>());
    locService_->start();
    pointAnnotation_ = std::make_shared<platform::map::PointAnnotation>();
    // Route mode needs the map and both location services built above. It must also exist before
    // buildMapControls, which hands it the location button.
    buildRouteMode();
    buildMapControls(width, height);
    buildRunView(width);

    // The separator sits at height - 114, which is 553 on a 667 high screen.
    auto line = std::make_shared<platform::ui::View>(Rect{0, height - kNavigationArea - kTabBarRoom, width, 1});
    line->setBackgroundColor(Color::rgb255(222, 222, 222));
    view()->addSubview(line);
    // All frames are computed here, so it must follow the creation of every view it moves.
    updateViewConstraints();
}

void OtherTrackVC::buildMap(double width, double height) {
    mapView_ = std::make_shared<platform::map::MapView>(Rect{0, 0, width, height});
    // level_ starts equal to the map's own level.
    level_ = kLevel;
    mapView_->setZoomLevel(kLevel);
    mapView_->setDelegate(weakSelf<OtherTrackVC>());
    // Without a fix the map keeps its default center.
    if (const auto at = CarFix::of(*car_)) mapView_->setCenterCoordinate(*at, true);
    mapBg_->addSubview(mapView_);
}

void OtherTrackVC::buildMapControls(double width, double height) {
    std::weak_ptr<OtherTrackVC> weak = self();
    // Segment 0 is the standard map and segment 1 the satellite map, matching
    // showMapTypeOfSegment.
    segment_ = std::make_shared<platform::ui::SegmentedControl>(std::vector<std::string>{"普通地图", "卫星图"});
    segment_->setTintColor(green());
    segment_->setSelectedSegmentIndex(0);
    segment_->addTarget(ControlEvent::ValueChanged, [weak](platform::ui::Control&) {
        if (auto tab = weak.lock()) tab->changeMapType();
    });

    // One handler serves both zoom buttons; getMapLevel tells them apart by tag.
    const auto zoom = [weak](platform::ui::Control& sender) {
        if (auto tab = weak.lock()) tab->getMapLevel(sender.tag());
    };
    // Plus sits right above minus: its top is 47 higher, the same as the buttons' height.
    btnPlus_ = std::make_shared<Button>(Rect{width - 50, height - 350, 42, 47});
    btnPlus_->setTag(kPlusTag);
    btnPlus_->setImage("home_map_plus.png");
    btnPlus_->addTarget(ControlEvent::TouchDown, zoom);
    btnMinus_ = std::make_shared<Button>(Rect{width - 50, height - 303, 42, 47});
    btnMinus_->setTag(kMinusTag);
    btnMinus_->setImage("home_map_minus.png");
    btnMinus_->addTarget(ControlEvent::TouchDown, zoom);

    locationbtn_ = std::make_shared<Button>(Rect{10, 10, 40, 40});
    // The grey image shows normally and the green one when selected; route mode selects the button
    // because selectsButton is true.
    locationbtn_->setImage("定位灰");
    locationbtn_->setImage("定位绿", ControlState::Selected);
    locationbtn_->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto tab = weak.lock()) tab->getRoute();
    });
    routeMode_->setRouteButton(locationbtn_);

    // All four stay hidden until btnClick expands the map.
    for (const auto& control : std::initializer_list<std::shared_ptr<platform::ui::View>>{locationbtn_, segment_, btnPlus_, btnMinus_}) {
        mapBg_->addSubview(control);
        control->setHidden(true);
    }

    // Its frame is set in updateViewConstraints.
    expandButton_ = std::make_shared<Button>();
    expandButton_->setImage("扩大");
    expandButton_->setImage("收缩", ControlState::Selected);
    expandButton_->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto tab = weak.lock()) tab->btnClick();
    });
    mapBg_->addSubview(expandButton_);
}

void OtherTrackVC::buildRouteMode() {
    std::weak_ptr<OtherTrackVC> weak = self();
    // In order: pause refresh by pushing the timer's fire date to the distant future; resume it at
    // once and ask again; report the device's coordinate from car_ at call time. The captures are
    // weak, so RouteMode does not keep the tab alive.
    RouteModeHost host{
        [weak] {
            if (auto tab = weak.lock(); tab && tab->timer_) tab->timer_->setFireDate(platform::Timer::distantFuture());
        },
        [weak] {
            auto tab = weak.lock();
            if (!tab) return;
            if (tab->timer_) tab->timer_->setFireDate(platform::Timer::distantPast());
            tab->getInfoDataServer();
        },
        [weak] {
            auto tab = weak.lock();
            // Once the tab is gone, the host reports a default coordinate.
            if (!tab) return platform::Coordinate{};
            return platform::Coordinate{CarPosition::getLatitude(*tab->car_), CarPosition::getLongitude(*tab->car_)};
        },
        weakSelf<OtherTrackVC>()};
    RouteModeLook look;
    look.announcesEnd = false;
    look.selectsButton = true;
    routeMode_ = std::make_unique<RouteMode>(mapView_, locService_, locationManager_, weakSelf<OtherTrackVC>(),
                                             std::move(look), std::move(host));
}

void OtherTrackVC::buildRunView(double width) {
    // The panel's height first fits the address text it starts with; loadData fits it again when
    // an address arrives.
    runview_ = std::make_shared<RunView>(width);
    view()->addSubview(runview_);
    runview_->fitAddressHeight(addressHeight());
    // Any other model, or a record without a model, gets no tap.
    if (car_->get(Car::model) != kRangeNoteModel) return;
    runview_->tapView()->setUserInteractionEnabled(true);
    std::weak_ptr<OtherTrackVC> weak = self();
    runview_->tapView()->addGestureRecognizer(std::make_shared<platform::ui::GestureRecognizer>(
        platform::ui::GestureRecognizer::Kind::Tap, [weak](platform::ui::GestureRecognizer&) {
            if (auto tab = weak.lock()) tab->powerClick();
        }));
}

double OtherTrackVC::addressHeight() const {
    const double width = platform::ui::screen().size.width;
    // This measures the address text in RunView's font, at screen width minus 20 and at most 100
    // tall.
    return XRControl::labelAutoCalculateRectWithFontMaxSize(
               runview_->adress()->text(), platform::ui::Font::named(RunView::kAddressFont, RunView::kAddressFontSize),
               {width - 20, 100})
        .height;
}

bool OtherTrackVC::hasShortBottom() const {
    // These two models have no 30 point gap between the map and the tab bar line, and a map 30
    // taller.
    return StringExtensions::isOneOf(car_->view(Car::model).value_or(std::string_view{}), {"GT02D电动车", "RI02D电动车"});
}

void OtherTrackVC::updateViewConstraints() {
    const auto& screenSize = platform::ui::screen().size;
    const double width = screenSize.width;
    const double height = screenSize.height;
    const double tabBarTop = height - kNavigationArea - kTabBarRoom;
    const double bottom = tabBarTop - (hasShortBottom() ? 0 : 30);
    // On a 667 high screen, not expanded and not short-bottom: tabBarTop is 553, bottom 523, the
    // map 400.2 - 144 = 256.2 tall and mapTop 266.8. The card then spans exactly 0 to 266.8.
    // Expanded, the map is 523 tall from 0 and the card moves off screen above.
    const double mapHeight = (isExpanded_ ? height : 0.6 * height) - (hasShortBottom() ? 114 : 144);
    const double mapTop = bottom - mapHeight;
    mapBg_->setFrame({0, mapTop, width, mapHeight});
    carBg_->setFrame({0, mapTop - kCardShare * height, width, kCardShare * height});
    mapView_->setFrame(mapBg_->bounds());
    expandButton_->setFrame({width - 50, 10, 40, 40});

    // The panel, its height kept, rests on the line over the tab bar: 30 below the map's bottom
    // on most models, at the bottom of a map that reaches down to the line.
    const Rect panel = runview_->frame();
    runview_->setFrame({0, tabBarTop - panel.height, width, panel.height});
    // The y is in mapBg_ coordinates: the segment ends 10 above the panel's top. For a panel 60
    // tall on a 667 screen, y = 493 - 266.8 - 40 = 186.2.
    segment_->setFrame({width / 2 - 90, runview_->frame().y - mapTop - 10 - 30, 180, 30});
}

void OtherTrackVC::viewWillAppear(bool /*animated*/) {
    mapView_->viewWillAppear();
    mapView_->setDelegate(weakSelf<OtherTrackVC>());
    locService_->setDelegate(weakSelf<OtherTrackVC>());
    routeMode_->setSearchDelegate(weakSelf<OtherTrackVC>());
    // Never two refresh loops.
    if (timer_) timer_->invalidate();
    std::weak_ptr<OtherTrackVC> weak = self();
    // The timer repeats every kRefreshInterval and holds the tab weakly.
    timer_ = platform::mainLoop().scheduleTimer(kRefreshInterval, true, [weak] {
        if (auto tab = weak.lock()) tab->getInfoDataServer();
    });
    // Route mode keeps the refresh paused: leaving it asks for the device again.
    if (routeMode_->locationflag()) {
        timer_->setFireDate(platform::Timer::distantFuture());
        return;
    }
    // Outside route mode, appearing asks at once instead of waiting a whole interval.
    getInfoDataServer();
}

void OtherTrackVC::viewWillDisappear(bool /*animated*/) {
    mapView_->viewWillDisappear();
    mapView_->setDelegate({});
    routeMode_->setSearchDelegate({});
    locService_->stop();
    if (timer_) timer_->invalidate();
    // Releasing the timer here makes the next appearance build a fresh one.
    timer_.reset();
}

void OtherTrackVC::getInfoDataServer() {
    GpsApiClient::Params params{{"sn", sn_}, {"jm", GpsApiClient::jmWithFields({sn_})}};
    auto tab = self();
    // Each ask takes a new ticket. liveAnswer drops any answer whose ticket liveAnswers_ does not
    // take.
    const RecordTicket asked = liveAnswers_.next();
    // A failed refresh keeps what the tab shows.
    GpsApiClient::requestMethod(
        "selTerGZ", std::move(params), [tab, asked](GpsEnvelope envelope) { tab->liveAnswer(envelope, asked); },
        [](platform::net::Error) {});
}

void OtherTrackVC::liveAnswer(const GpsEnvelope& envelope, RecordTicket asked) {
    if (envelope.result() != "1" || envelope.items().empty() || !liveAnswers_.take(asked)) return;
    // Every item replaces car_ in turn, so the last item is what the tab finally shows.
    for (const auto& item : envelope.items()) {
        car_ = Car::carWithItem(item, Car::Answer::liveTab);
        // The device's other screens hear what the read brings; a change the user made since stays.
        SharedRecords::device(sn_)->read(asked, *car_, Car::Answer::liveTab);
        loadData();
        // The text is rebuilt from the mil and energy fields; a missing field shows as empty.
        runview_->power()->setText("已行驶" + text(*car_, Car::mil) + "，续航里程约" + text(*car_, Car::energy));
        const auto at = CarFix::of(*car_);
        // Without a fix the marker and the map stay where they were; in route mode the map
        // keeps to the route.
        if (!at || routeMode_->locationflag()) continue;
        // pointAnnotation_ is the same object every time, so the map holds at most one device
        // marker.
        mapView_->removeAnnotation(pointAnnotation_);
        pointAnnotation_->setCoordinate(*at);
        mapView_->setCenterCoordinate(*at, true);
        mapView_->addAnnotation(pointAnnotation_);
    }
}

void OtherTrackVC::loadData() {
    const Car& car = *car_;
    const long long ctrl = car.integer(Car::ctrl);
    const long long stat = car.integer(Car::stat);
    const long long spe = car.integer(Car::spe);
    const long long stoptime = car.integer(Car::stoptime);

    // Only when ctrl has bit 2 are the anti-theft image and text written; otherwise they keep
    // their previous state.
    if ((ctrl & 2) != 0) {
        const bool armed = (stat & 2) != 0;
        carcell_->shefangImg()->setImage(armed ? "已设防" : "未设防");
        carcell_->shefangLab()->setText(armed ? "防盗已开启" : "防盗已解除");
    }
    // Bit 0x20 of stat tells whether a battery voltage is present and shown.
    const bool voltage = (stat & 0x20) != 0;
    carcell_->dianyaImg()->setImage(voltage ? "电瓶电压" : "未检测到电压");
    carcell_->dianyaLab()->setText(voltage ? "电瓶电压:" + text(car, Car::vol) + "V" : "未检测到电瓶");
    // The ignition shows as on only when both ctrl and stat have bit 1.
    const bool ignition = (ctrl & 1) != 0 && (stat & 1) != 0;
    carcell_->duandianImg()->setImage(ignition ? "正常" : "熄火");
    carcell_->duandianLab()->setText(ignition ? "电门:开" : "电门:关");

    // The stopped text is written first and replaced only for a moving device with a speed of at
    // least 1.
    carcell_->speedLab()->setText("停止");
    const auto carstate = car.view(Car::carstate).value_or(std::string_view{});
    // The carstate must not contain the first marker text and must contain the second, and LBS
    // must not be "1". A speed under 1 keeps the stopped text but still animates the picture.
    if (!StringExtensions::hasString(carstate, "离线") && car.get(Car::LBS) != "1" &&
        StringExtensions::hasString(carstate, "行驶")) {
        if (spe >= 1) carcell_->speedLab()->setText("速度:" + std::to_string(static_cast<int>(spe)) + "公里/小时");
        std::vector<std::string> frames;
        // The frames are named with suffixes 1 to kAnimationFrames.
        for (int i = 1; i <= kAnimationFrames; ++i) frames.push_back("摩托车_" + std::to_string(i));
        const auto& picture = carcell_->carImg();
        picture->setAnimationImages(std::move(frames));
        picture->setAnimationDuration(std::chrono::seconds(1));
        picture->setAnimationRepeatCount(kAnimationCycles);
        picture->startAnimating();
    }

    const std::string address = text(car, Car::address);
    runview_->adress()->setText("地址:" + address);
    // An empty address keeps the panel's previous height and layout.
    if (!address.empty()) {
        runview_->fitAddressHeight(addressHeight());
        updateViewConstraints();
    }

    // A negative stop time reads as a very long stop.
    const bool movingNow = spe >= 1 && stoptime >= 0 && stoptime <= 120;
    const auto cut = carstate.find(')');
    // For example, speed 30 and stop 60 with carstate "A(B)C" show "A(B)". Text without ")" is
    // shown whole.
    if (movingNow && cut != std::string_view::npos) {
        runview_->state()->setText("状态:" + std::string(carstate.substr(0, cut)) + ")");
    } else {
        runview_->state()->setText("状态:" + std::string(carstate));
    }
    runview_->time()->setText(text(car, Car::gpstime));
}

void OtherTrackVC::btnClick() {
    expandButton_->setSelected(!expandButton_->isSelected());
    // The button's selection and isExpanded_ are both toggled here, each flipping on every tap.
    isExpanded_ = !isExpanded_;
    const bool shown = expandButton_->isSelected();
    segment_->setHidden(!shown);
    btnPlus_->setHidden(!shown);
    btnMinus_->setHidden(!shown);
    if (shown) {
        locationbtn_->setHidden(false);
    } else {
        // Collapsing leaves route mode and stops the location service, along with hiding the
        // button.
        routeMode_->leave();
        locService_->stop();
        locationbtn_->setHidden(true);
    }
    updateViewConstraints();
}

void OtherTrackVC::getMapLevel(int tag) {
    // The current level is read back from the map, so a pinch zoom is taken into account. For
    // example, kMaxLevel - 0.5 plus 1 is clamped to kMaxLevel.
    level_ = static_cast<float>(mapView_->zoomLevel());
    // At or past a limit the level stays: a press never zooms the other way.
    if (tag == kPlusTag && level_ < kMaxLevel) {
        level_ = std::min(level_ + 1, kMaxLevel);
    } else if (tag == kMinusTag && level_ > kMinLevel) {
        level_ = std::max(level_ - 1, kMinLevel);
    } else {
        return;
    }
    mapView_->setZoomLevel(level_);
}

// The segment's value is applied as soon as it changes.
void OtherTrackVC::changeMapType() { showMapTypeOfSegment(*segment_, *mapView_); }

void OtherTrackVC::getRoute() { routeMode_->getMyLocation(); }

// This is reached only through the tap added in buildRunView.
void OtherTrackVC::powerClick() { presentViewController(std::make_shared<XuHangVC>(), true); }

std::shared_ptr<platform::map::AnnotationView> OtherTrackVC::viewForAnnotation(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) {
    // Matched by identity with the single device marker.
    if (annotation == pointAnnotation_) {
        auto pin = std::make_shared<platform::map::PinAnnotationView>(annotation, kMarkerReuseIdentifier);
        pin->setImageNamed("中心按钮");
        pin->setCenterOffset({0, 2});
        pin->setCanShowCallout(false);
        return pin;
    }
    // Route nodes are drawn by route mode; any other annotation gets no view from here.
    if (auto node = std::dynamic_pointer_cast<RouteAnnotation>(annotation)) return routeMode_->getRouteAnnotationView(map, node);
    return nullptr;
}

std::shared_ptr<platform::map::OverlayView> OtherTrackVC::viewForOverlay(
    platform::map::MapView& /*map*/, const std::shared_ptr<platform::map::Overlay>& overlay) {
    // Every overlay goes to RouteMode to draw.
    return RouteMode::routeLineView(overlay);
}

void OtherTrackVC::didGetDrivingRoute(platform::map::RouteSearch& search,
                                      const platform::map::DrivingRouteResult& result, int errorCode) {
    // The search, map location and location-manager callbacks below are all passed straight to
    // route mode.
    routeMode_->didGetDrivingRoute(search, result, errorCode);
}

void OtherTrackVC::willStartLocatingUser() { routeMode_->willStartLocatingUser(); }

void OtherTrackVC::didUpdateUserLocation(const platform::map::UserLocation& location) {
    routeMode_->didUpdateUserLocation(location);
}

void OtherTrackVC::didUpdateUserHeading(const platform::map::UserLocation& location) {
    routeMode_->didUpdateUserHeading(location);
}

void OtherTrackVC::didUpdateLocations(platform::kits::LocationManager& /*manager*/,
                                      const std::vector<platform::Coordinate>& /*locations*/) {
    routeMode_->didUpdateLocations();
}

void OtherTrackVC::didFailWithError(platform::kits::LocationManager& /*manager*/, platform::kits::LocationError error) {
    routeMode_->didFailWithError(error);
}

void OtherTrackVC::didChangeAuthorizationStatus(platform::kits::LocationManager& /*manager*/,
                                                platform::kits::AuthorizationStatus status) {
    routeMode_->didChangeAuthorizationStatus(status);
}

void OtherTrackVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // Only the location alert's answer is passed on; other alerts are ignored.
    if (alertView.tag() == RouteMode::kLocationAlertTag) routeMode_->locationAlertAnswer(buttonIndex);
}

}  // namespace tracker
