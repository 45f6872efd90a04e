/*
 * Edits a device's circular fence: it loads the stored fence with selWL, lets the user change the
 * radius with a slider or step buttons or put the centre back on the device, and saves with upWL.
 * The fence is shared with other screens through the device's DeviceRecord. Reads apply through
 * `read(asked, …)` with a RecordTicket taken when asked, so a change made since then stands over
 * them. Saves are queued on the fence's save sequence and can outlive the screen. When no raw
 * centre text is known, a save first fetches the live record with selTerGZ and then tries again.
 */
#include "tracking/WeilanMapVC.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/map/OverlayView.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/WebMercator.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/ledger/WriteMethods.h"
#include "service/records/TextNumber.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::Rect;

constexpr const char* kNetworkError = "网络通讯异常";
constexpr const char* kSaveRefused = "围栏设置失败";
constexpr const char* kLoadFailed = "加载失败，网络通讯异常";
constexpr double kOpeningZoom = 16;
// The top panel's height; zoomFitting also keeps the ring this far from the top and bottom edges
// of the map.
constexpr double kPanelHeight = 70;

// Absent text reads as empty, so missing fields are sent as empty parameters instead of stopping
// the request.
std::string textOr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

using RawCentre = WeilanMapVC::RawCentre;

std::optional<RawCentre> rawCentre(const std::optional<std::string>& latitude,
                                   const std::optional<std::string>& longitude) {
    // Both texts must be present and non-empty. They are kept exactly as the service gave them, so
    // a save can send them back unchanged.
    if (!latitude || !longitude || latitude->empty() || longitude->empty()) return std::nullopt;
    return RawCentre{*latitude, *longitude};
}

// A record from the device list carries no raw position; a live one does.
std::optional<RawCentre> rawCentreOf(const std::shared_ptr<Car>& device) {
    // No device, no centre.
    return device ? rawCentre(device->get(Car::oldLat), device->get(Car::oldLon)) : std::nullopt;
}

}  // namespace

// Valid only while the screen is owned by a shared_ptr, since it relies on shared_from_this.
std::shared_ptr<WeilanMapVC> WeilanMapVC::self() { return std::static_pointer_cast<WeilanMapVC>(shared_from_this()); }

// A fence whose latitude, longitude or radius reads as zero counts as not set.
bool WeilanMapVC::isUsable(const WeiLan& fence) {
    return TextNumber::leadingNumber(fence.lat) != 0 && TextNumber::leadingNumber(fence.lon) != 0 &&
           TextNumber::leadingInteger(fence.rad) != 0;
}

// Bands by radius in metres: for example, 150 gives 18 and 4000 gives 14. Radii from 200 to 299
// have no band, so zoomLevel computes a fitting zoom for them instead.
std::optional<double> WeilanMapVC::zoomFor(long radius) {
    if (radius < 80) return 20;
    if (radius < 200) return 18;
    if (radius < 300) return std::nullopt;
    if (radius < 500) return 17;
    if (radius < 1000) return 16;
    if (radius < 3000) return 15;
    if (radius < 5000) return 14;
    return 13;
}

void WeilanMapVC::viewDidLoad() {
    const auto& screenSize = platform::ui::screen().size;
    // Each screen for the same serial shares this record, so the fence and the name follow changes
    // made elsewhere.
    device_ = SharedRecords::device(car_ ? textOr(car_->get(Car::sn)) : std::string());
    if (car_) device_->hold(*car_);
    fence_ = device_->fence();
    std::weak_ptr<WeilanMapVC> weak = self();
    // Any change to the record refreshes the title; the watcher is weak, so it does not keep the
    // screen alive.
    deviceWatch_ = device_->watch([weak] {
        if (auto screen = weak.lock()) screen->showTitle();
    });
    showTitle();
    mapView_ = std::make_shared<platform::map::MapView>(Rect{0, 0, screenSize.width, screenSize.height - 64});
    mapView_->setZoomLevel(kOpeningZoom);
    mapView_->setDelegate(weakSelf<WeilanMapVC>());
    view()->addSubview(mapView_);
    buildBarButtons();

    deviceMarker_ = std::make_shared<CustomPointAnnotation>();
    // The marker stays on the device's position; only the circle moves.
    deviceMarker_->setCoordinate(deviceCentre());
    mapView_->addAnnotation(deviceMarker_);

    // The panel is built before the read starts, so readAnswer can set the slider and the label.
    initView();
    judgewl();
}

void WeilanMapVC::buildBarButtons() {
    std::weak_ptr<WeilanMapVC> weak = self();
    // Binds a member action to a bar button through the weak pointer, so the bar does not keep the
    // screen alive.
    const auto barButton = [&weak](const char* image, void (WeilanMapVC::*action)(), ControlEvent event) {
        auto button = std::make_shared<Button>(Rect{0, 0, 24, 24});
        button->setBackgroundImage(image);
        button->addTarget(event, [weak, action](platform::ui::Control&) {
            if (auto screen = weak.lock()) (screen.get()->*action)();
        });
        return std::make_shared<platform::ui::BarButtonItem>(button);
    };
    navigationItem().setRightBarButtonItems({barButton("wl_save.png", &WeilanMapVC::saveWeilan, ControlEvent::TouchDown),
                                            barButton("wl_reset.png", &WeilanMapVC::resetWeiLan, ControlEvent::TouchDown)});
    auto back = std::make_shared<Button>(Rect{0, 0, 25, 25});
    back->setBackgroundImage("返回");
    back->setTitleColor(Color::white());
    back->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->pop();
    });
    navigationItem().setLeftBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(back));
}

void WeilanMapVC::initView() {
    const double width = platform::ui::screen().size.width;
    auto panel = std::make_shared<platform::ui::View>(Rect{0, 0, width, kPanelHeight});
    panel->setBackgroundColor(Color::pattern("wl_top_bg.png"));

    radiusLabel_ = std::make_shared<platform::ui::Label>(Rect{(width - 80) / 2, 5, 80, 30});
    radiusLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    slider_ = std::make_shared<platform::ui::Slider>(Rect{45, 40, width - 90, 10});
    slider_->setMinimumTrackTintColor(Color::rgb255(6, 207, 6));
    slider_->setMinimumValue(kMinRadius);
    slider_->setMaximumValue(kMaxRadius);
    // Continuous, so updateWeiLan redraws the circle on every move of a drag.
    slider_->setContinuous(true);
    std::weak_ptr<WeilanMapVC> weak = self();
    slider_->addTarget(ControlEvent::ValueChanged, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->updateWeiLan();
    });
    const auto stepButton = [&weak](Rect frame, int tag, const char* image) {
        auto button = std::make_shared<Button>(frame);
        button->setTag(tag);
        button->setBackgroundImage(image);
        button->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) screen->adjustRadius(static_cast<Button&>(sender));
        });
        return button;
    };
    panel->addSubview(radiusLabel_);
    panel->addSubview(slider_);
    panel->addSubview(stepButton(Rect{10, 32, 25, 25}, kMinusTag, "wl_minus.png"));
    panel->addSubview(stepButton(Rect{width - 35, 32, 25, 25}, kPlusTag, "wl_add.png"));
    view()->addSubview(panel);
}

void WeilanMapVC::viewWillAppear(bool /*animated*/) { mapView_->viewWillAppear(); }

void WeilanMapVC::viewWillDisappear(bool /*animated*/) {
    mapView_->viewWillDisappear();
    // The delegate is cleared so the hidden map stops calling back into the screen.
    mapView_->setDelegate({});
}

void WeilanMapVC::judgewl() {
    const std::string sn = car_ ? textOr(car_->get(Car::sn)) : std::string();
    const std::string tId = car_ ? textOr(car_->get(Car::t_id)) : std::string();
    GpsApiClient::Params params{{"sn", sn}, {"t_id", tId}, {"jm", GpsApiClient::jmWithFields({sn})}};
    // The strong capture keeps the screen alive until the answer arrives. The ticket is taken
    // before sending, so any change made after this point wins over the read.
    auto screen = self();
    const RecordTicket asked = recordTicket();
    GpsApiClient::requestMethod(
        "selWL", std::move(params), [screen, asked](GpsEnvelope envelope) { screen->readAnswer(envelope, asked); },
        [](platform::net::Error) { platform::ui::Banner::showError(kNetworkError); });
}

void WeilanMapVC::readAnswer(const GpsEnvelope& envelope, RecordTicket asked) {
    const auto& result = envelope.result();
    // "500" is only logged. Any other result besides "0" and "1" is also dropped, which leaves
    // `resultstr_` unset, and saves are refused until it is set.
    if (result == "500") {
        platform::log("接口问题咩咩咩～～～");
        return;
    }
    if (result != "0" && result != "1") return;
    resultstr_ = result;
    // With several items, the last one is the fence that is kept.
    for (const auto& item : envelope.items()) weilan_ = WeiLan::withItem(item);
    if (!envelope.items().empty()) fence_->alarm().read(asked, textOr(weilan_->aco) == "1");
    std::optional<FenceShape> stored;
    // Only a non-zero result with a usable fence gives a stored shape; a result of "0" reads as no
    // fence at all.
    if (TextNumber::leadingInteger(resultstr_) != 0 && weilan_ && isUsable(*weilan_)) {
        // The drawn centre comes from the numeric lat and lon fields, while the raw texts come
        // from the latitude and longitude fields and are kept for sending.
        stored = FenceShape{{TextNumber::leadingNumber(weilan_->lat), TextNumber::leadingNumber(weilan_->lon)},
                            textOr(weilan_->latitude), textOr(weilan_->longitude),
                            static_cast<long>(TextNumber::leadingInteger(weilan_->rad))};
    }
    // A save of the fence on its way, or taken since the read was asked, stands over the read.
    fence_->shape().read(asked, stored);
    // The radius and centre follow the fence's current value, which can be a pending save rather
    // than this read.
    if (const auto& shape = fence_->shape().value()) {
        radius_.read(asked, shape->radius);
        centre_.read(asked, StoredCentre{shape->shown, rawCentre(shape->latitude, shape->longitude)});
    }
    // Runs even when nothing is stored, drawing at the current radius around the device.
    initWeilan();
}

void WeilanMapVC::initWeilan() {
    slider_->setValue(static_cast<double>(radius()));
    zoomLevel(radius());
    showRadius();
    drawCircle(fenceCentre());
}

platform::Coordinate WeilanMapVC::deviceCentre() const {
    return car_ ? platform::Coordinate{car_->number(Car::latitude), car_->number(Car::longitude)}
                : platform::Coordinate{};
}

platform::Coordinate WeilanMapVC::fenceCentre() const {
    const auto& stored = centre_.value();
    // With no stored centre, the fence sits on the device's position.
    return stored ? stored->shown : deviceCentre();
}

void WeilanMapVC::drawCircle(platform::Coordinate centre) {
    // Only one circle is kept: the old one is removed before the new one is added.
    if (circle_) mapView_->removeOverlay(circle_);
    circle_ = std::make_shared<platform::map::Circle>(centre, static_cast<double>(radius()));
    mapView_->addOverlay(circle_);
    mapView_->setCenterCoordinate(centre, true);
}

void WeilanMapVC::showRadius() { radiusLabel_->setText(std::to_string(radius()) + "m"); }

void WeilanMapVC::updateWeiLan() {
    // Truncated toward zero: a slider value of 1234.9 gives 1234 m.
    radius_.change(static_cast<long>(std::trunc(slider_->value())));
    showRadius();
    drawCircle(fenceCentre());
    zoomLevel(radius());
}

// Steps one metre per tap. A tap at or beyond a bound shows the message and clamps the radius:
// plus at kMaxRadius stays at kMaxRadius. Any other tag keeps the radius but still redraws.
void WeilanMapVC::adjustRadius(const platform::ui::Button& button) {
    const long old = radius();
    long next = old;
    if (button.tag() == kMinusTag) {
        next = old - 1;
        if (old <= kMinRadius) {
            platform::ui::Banner::showError("围栏半径必须大于300");
            next = kMinRadius;
        }
    } else if (button.tag() == kPlusTag) {
        next = old + 1;
        if (old >= kMaxRadius) {
            platform::ui::Banner::showError("围栏半径必须小于5000");
            next = kMaxRadius;
        }
    }
    radius_.change(next);
    slider_->setValue(static_cast<double>(next));
    showRadius();
    drawCircle(fenceCentre());
}

// From now on the fence sits on the device, whatever the stored fence's centre.
void WeilanMapVC::resetWeiLan() {
    // Clearing the centre makes fenceCentre return the device's position, and makes saveWeilan
    // take the raw centre from the device record or the live record.
    centre_.change(std::nullopt);
    drawCircle(fenceCentre());
    zoomLevel(radius());
}

void WeilanMapVC::zoomLevel(long radius) {
    const auto banded = zoomFor(radius);
    mapView_->setZoomLevel(banded ? *banded : zoomFitting(radius));
}

// The largest whole zoom level at which the ring, centred on the map, lies clear of the panel.
double WeilanMapVC::zoomFitting(long radius) const {
    const auto bounds = mapView_->bounds();
    // For bounds of 375×603 the room is min(375, 603 − 140) = 375, so the 2r diameter must fit in
    // 375 points; the floor picks the whole level just inside that.
    const double room = std::min(bounds.width, bounds.height - 2 * kPanelHeight);
    return std::floor(platform::map::WebMercator::zoomForDistance(2.0 * static_cast<double>(radius),
                                                                   fenceCentre().latitude, room));
}

void WeilanMapVC::showTitle() {
    // Copies the shared record into car_ first, so the title shows the latest name.
    if (car_) device_->writeInto(*car_);
    navigationItem().setTitleView(AppHelper::setTitleView(car_ ? textOr(car_->get(Car::tName)) : std::string()));
}

void WeilanMapVC::saveWeilan() {
    // While the live record is being fetched, taps are ignored; the answer calls this method again
    // itself.
    if (readingLive_) return;
    // Nothing is saved before the stored fence is known, nor without a raw centre to send.
    std::optional<RawCentre> centre;
    if (const auto& stored = centre_.value()) {
        centre = stored->raw;
    } else {
        // Falls back from the list record to the fetched live record. If neither has a centre and
        // the read has finished, it fetches the live record and stops here; before the read
        // finishes, the save is refused below.
        centre = rawCentreOf(car_);
        if (!centre) centre = rawCentreOf(liveCar_);
        if (!centre && resultstr_) return readLiveRecord();
    }
    if (!resultstr_ || !centre) {
        platform::ui::Banner::showError(kSaveRefused);
        return;
    }
    // The drawn centre is the current fence centre, but the texts sent are the raw ones chosen
    // above.
    const FenceShape shape{fenceCentre(), centre->latitude, centre->longitude, radius()};
    // The user's fence from now on, on every editor of the device; an earlier save still on its
    // way neither undoes it nor tells its own outcome.
    fence_->shape().change(shape);
    // Waits for any save of the device's fence on its way; of several waiting, the newest goes.
    // Waiting, the save keeps neither the screen nor the fence, which keep its sequence.
    const FenceSave save{shape, car_ ? textOr(car_->get(Car::t_id)) : std::string(),
                         weilan_ ? textOr(weilan_->aco) : std::string()};
    const std::string device = car_ ? textOr(car_->get(Car::tName)) : std::string();
    const std::string description =
        WriteMethods::named(device, "upWL") + ", radius " + std::to_string(shape.radius) + " m";
    // The job holds the screen and the fence only weakly. If the fence is gone, done() is called
    // at once so the sequence is released.
    fence_->saves().submit("fence", description, [weak = std::weak_ptr<WeilanMapVC>(self()),
                                                  waiting = std::weak_ptr<DeviceFence>(fence_), save](SaveSequence::Done done) {
        auto fence = waiting.lock();
        if (!fence) return done();
        sendFence(weak.lock(), fence, save, std::move(done));
    });
}

void WeilanMapVC::sendFence(const std::shared_ptr<WeilanMapVC>& screen, const std::shared_ptr<DeviceFence>& fence,
                            const FenceSave& save, SaveSequence::Done done) {
    // The alarm as the user last set it on any screen, or as the service last told; as the fence
    // was read only where nothing told it.
    const ValueRecord<bool>& alarm = fence->alarm();
    // Example: an alarm never set or told, with a read aco of "1", sends "1". With no read either,
    // the value sent is empty.
    const std::string aco = alarm.known() ? (alarm.value() ? "1" : "0") : save.readAco;
    const FenceShape& shape = save.shape;
    GpsApiClient::Params params{{"t_id", save.tId},
                                {"lat", shape.latitude},
                                {"lon", shape.longitude},
                                {"rad", std::to_string(shape.radius)},
                                {"aco", aco},
                                {"jm", GpsApiClient::jmWithFields({save.tId})}};
    // The ticket taken at send time lets confirm or putBack apply to this save alone.
    const RecordTicket sent = recordTicket();
    GpsApiClient::requestMethod(
        "upWL", std::move(params),
        [screen, fence, shape, sent, aco, done](GpsEnvelope envelope) {
            saveAnswer(screen, *fence, envelope, shape, sent, aco);
            // Called only after the answer is handled, so the next queued save starts after this
            // one's outcome.
            done();
        },
        [fence, sent, done](platform::net::Error) {
            // putBack undoes this save's change. The error is shown only when no newer change has
            // been made since it was sent.
            const bool latest = !fence->shape().changedSince(sent);
            fence->shape().putBack(sent);
            if (latest) platform::ui::Banner::showError(kNetworkError);
            done();
        });
}

void WeilanMapVC::readLiveRecord() {
    const std::string sn = car_ ? textOr(car_->get(Car::sn)) : std::string();
    GpsApiClient::Params params{{"sn", sn}, {"jm", GpsApiClient::jmWithFields({sn})}};
    // Blocks saves until the answer or the failure arrives.
    readingLive_ = true;
    auto screen = self();
    GpsApiClient::requestMethod(
        "selTerGZ", std::move(params), [screen](GpsEnvelope envelope) { screen->liveRecordAnswer(envelope); },
        [screen](platform::net::Error) {
            screen->readingLive_ = false;
            platform::ui::Banner::showError(kLoadFailed);
        });
}

void WeilanMapVC::liveRecordAnswer(const GpsEnvelope& envelope) {
    readingLive_ = false;
    if (envelope.result() == "1" && !envelope.items().empty()) {
        // Takes the last item, read as a live answer.
        liveCar_ = Car::carWithItem(envelope.items().back(), Car::Answer::live);
    }
    // Even when the result is not "1", a live record fetched earlier may still give the centre.
    if (!rawCentreOf(liveCar_)) {
        platform::ui::Banner::showError(kLoadFailed);
        return;
    }
    // Tries again. The live record now has a centre, so this call does not fetch once more.
    saveWeilan();
}

void WeilanMapVC::saveAnswer(const std::shared_ptr<WeilanMapVC>& screen, DeviceFence& fence,
                             const GpsEnvelope& envelope, const FenceShape& shape, RecordTicket sent,
                             const std::string& aco) {
    // Only the user's last fence tells its outcome: a save made since follows with its own.
    const bool latest = !fence.shape().changedSince(sent);
    if (envelope.result() == "1") {
        // Records the shape, and the alarm when one was sent, as what the service holds. An empty
        // aco leaves the alarm untouched.
        fence.shape().confirm(sent, shape);
        if (!aco.empty()) fence.alarm().confirm(sent, aco == "1");
        // A newer save exists, so this one shows nothing and does not leave the screen.
        if (!latest) return;
        QNBUTL::alert("围栏设置成功");
        // The screen may already be gone, while the save still completes.
        if (screen) screen->pop();
        return;
    }
    fence.shape().putBack(sent);
    // "0" is shown as a refusal; any other result is shown as a network fault.
    if (latest) platform::ui::Banner::showError(envelope.result() == "0" ? kSaveRefused : kNetworkError);
}

void WeilanMapVC::pop() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::shared_ptr<platform::map::AnnotationView> WeilanMapVC::viewForAnnotation(
    platform::map::MapView& /*map*/, const std::shared_ptr<platform::map::Annotation>& annotation) {
    // Only the device marker's annotation type gets the custom pin; other annotations get the
    // map's default view.
    if (!std::dynamic_pointer_cast<CustomPointAnnotation>(annotation)) return nullptr;
    auto pin = std::make_shared<platform::map::PinAnnotationView>(annotation, "customAnnotation");
    pin->setImageNamed("point3@2x.png");
    pin->setCanShowCallout(false);
    pin->setCenterOffset({0, pin->frame().size().height / 2 - 24});
    return pin;
}

std::shared_ptr<platform::map::OverlayView> WeilanMapVC::viewForOverlay(
    platform::map::MapView& /*map*/, const std::shared_ptr<platform::map::Overlay>& overlay) {
    // Only circles, which are the fence, get this style.
    if (!std::dynamic_pointer_cast<platform::map::Circle>(overlay)) return nullptr;
    auto circleView = std::make_shared<platform::map::OverlayView>(overlay);
    circleView->setFillColor(Color::white(1, 0.5));
    circleView->setStrokeColor(Color::rgb(0.8, 0.8, 0.8, 0.5));
    circleView->setLineWidth(0.5);
    return circleView;
}

}  // namespace tracker
