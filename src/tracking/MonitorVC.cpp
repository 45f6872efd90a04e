/*
 * Asks for the state of each monitored device once, counting the requests still open. When the
 * last one ends, centerMap draws one marker per answer that has a fix and fits the region. Each
 * marker watches its device's shared record: a change copies into the marker's Car, updates its
 * callout information and redraws an open callout. Selecting a marker adds a separate
 * CalloutMapAnnotation at the marker's coordinate. viewForAnnotation turns that annotation into a
 * bubble holding a MonitorPointCell.
 */
#include "tracking/MonitorVC.h"

#include <algorithm>

#include "platform/core/Preferences.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Screen.h"
#include "service/records/CarFix.h"
#include "shared/SharedRecords.h"
#include "tracking/CallOutMAnnotationView.h"
#include "tracking/CalloutStatusLine.h"
#include "tracking/MonitorMarker.h"
#include "util/AppHelper.h"

namespace tracker {

namespace {

constexpr const char* kNetworkError = "网络通讯异常";
constexpr const char* kMarkerReuseIdentifier = "customAnnotation";
constexpr const char* kCalloutReuseIdentifier = "calloutview";
constexpr const char* kCueMark = "CueMark";
constexpr const char* kFirstFixMessage =
    "设备数据上传平台成功,但暂时还未搜索到卫星信号,请确保安装位置上方无金属覆盖物,首次定位时建议您行驶或移动一小段路程!";

// Copies the record's fields into the callout map under fixed keys. valueOf reads these keys back
// in fillCallout.
CalloutInfo calloutInfoOf(const Car& car) {
    static constexpr std::pair<const char*, Car::Field> kKeys[] = {
        {"name", Car::tName},         {"speed", Car::spe},         {"degree", Car::dir},
        {"address", Car::address},    {"stoptime", Car::stoptime}, {"gpstime", Car::gpstime},
        {"carstate", Car::carstate},  {"dl", Car::dl},
    };
    CalloutInfo info;
    for (const auto& [key, field] : kKeys) {
        // A field with no value leaves its key out rather than storing an empty string.
        if (auto value = car.get(field)) info.emplace(key, std::move(*value));
    }
    return info;
}

// A missing key yields an empty string, so the label shows blank.
std::string valueOf(const CalloutInfo& info, const char* key) {
    const auto found = info.find(key);
    return found == info.end() ? std::string() : found->second;
}

}  // namespace

MonitorVC::MonitorVC(std::vector<std::shared_ptr<Car>> moitorCars) : monitorArr_(std::move(moitorCars)) {}

// This works only while the screen is owned by a shared_ptr; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<MonitorVC> MonitorVC::self() { return std::static_pointer_cast<MonitorVC>(shared_from_this()); }

// The map must exist before getMonitorCars, because centerMap draws into mapView_. dataArr_ is
// cleared first, so only answers to this load are drawn.
void MonitorVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("多车监控"));
    dataArr_.clear();
    const auto& screenSize = platform::ui::screen().size;
    // The map is 64 shorter than the screen.
    mapView_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, screenSize.width, screenSize.height - 64});
    view()->addSubview(mapView_);
    getMonitorCars();
}

void MonitorVC::viewWillAppear(bool /*animated*/) {
    // The delegate is set only while the screen is shown, and cleared again when it leaves.
    mapView_->viewWillAppear();
    mapView_->setDelegate(weakSelf<MonitorVC>());
}

void MonitorVC::viewWillDisappear(bool /*animated*/) {
    mapView_->viewWillDisappear();
    mapView_->setDelegate({});
}

void MonitorVC::getMonitorCars() {
    // The count is set before any request starts, so a request that ends at once cannot bring it
    // to zero early. With an empty list nothing is asked and the map is never centered.
    pending_ = monitorArr_.size();
    // A null entry still sends one request, with an empty sn, so the number of requests matches
    // pending_.
    for (const auto& car : monitorArr_) getInfoRefresh(car ? car->get(Car::sn).value_or(std::string()) : std::string());
}

void MonitorVC::getInfoRefresh(const std::string& sn) {
    GpsApiClient::Params params{{"sn", sn}, {"jm", GpsApiClient::jmWithFields({sn})}};
    // The callbacks hold the screen strongly, so it lives until each of its requests has ended.
    auto screen = self();
    // The ticket is taken when asking and handed to the device record's read together with the
    // answer.
    const RecordTicket asked = recordTicket();
    GpsApiClient::requestMethod(
        "selTerGZ", std::move(params),
        [screen, asked](GpsEnvelope envelope) {
            // The answer is stored before the count drops, so the last answer is already in
            // dataArr_ when the map is centered.
            screen->answered(envelope, asked);
            screen->requestEnded();
        },
        [screen](platform::net::Error) {
            // Each failed request shows the banner and still counts down, so the devices that did
            // answer are still drawn.
            platform::ui::Banner::showError(kNetworkError);
            screen->requestEnded();
        });
}

void MonitorVC::answered(const GpsEnvelope& envelope, RecordTicket asked) {
    // A rejected or empty answer records nothing but is still counted by requestEnded.
    if (envelope.result() != "1" || envelope.items().empty()) return;
    // A device answers for itself: its latest item stands for it.
    auto record = Car::carWithItem(envelope.items().back(), Car::Answer::liveMonitor);
    // The device is looked up by the sn in the answer, not by the sn that was asked.
    auto device = SharedRecords::device(record->get(Car::sn).value_or(std::string()));
    device->read(asked, *record, Car::Answer::liveMonitor);
    // This map keeps the device record alive; follow's watches hold it only weakly. If an sn
    // repeats, emplace keeps the first entry.
    devices_.emplace(device->sn(), std::move(device));
    dataArr_.push_back(std::move(record));
}

void MonitorVC::requestEnded() {
    // The zero test keeps the count from wrapping. With three devices the ends take the count 3 to
    // 2 to 1 to 0, and only the third one goes on. If no device answered, nothing is drawn.
    if (pending_ == 0 || --pending_ > 0) return;
    if (!dataArr_.empty()) centerMap(dataArr_);
}

void MonitorVC::centerMap(const std::vector<std::shared_ptr<Car>>& records) {
    // Everything from an earlier drawing goes, including the open callout and the old watches, so
    // a second call draws no duplicates.
    mapView_->removeAnnotations(mapView_->annotations());
    calloutMapAnnotation_.reset();
    markers_.clear();
    deviceWatches_.clear();
    // The bounds start inverted so that the first fix sets all four.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const auto& record : records) {
        const auto fix = CarFix::of(*record);
        // Without a fix the device has no place on the map.
        if (!fix) continue;
        const platform::Coordinate at = *fix;
        auto marker = std::make_shared<CustomPointAnnotation>();
        marker->setCoordinate(at);
        marker->setPointCalloutInfo(calloutInfoOf(*record));
        markers_.emplace_back(marker, record);
        follow(marker, record);
        mapView_->addAnnotation(marker);
        minLat = std::min(minLat, at.latitude);
        maxLat = std::max(maxLat, at.latitude);
        minLon = std::min(minLon, at.longitude);
        maxLon = std::max(maxLon, at.longitude);
    }
    // For example, fixes at (30.0, 120.0) and (30.1, 120.2) give center (30.05, 120.1) and span
    // (0.118, 0.218). num_ is 0 only on the first call, so later drawings keep the user's view.
    if (num_ == 0 && !markers_.empty()) {
        mapView_->setRegion({{(minLat + maxLat) * 0.5, (minLon + maxLon) * 0.5},
                             {maxLat - minLat + kRegionMargin, maxLon - minLon + kRegionMargin}},
                            true);
    }
    // Every call is counted, even one that drew no marker.
    ++num_;
}

void MonitorVC::follow(const std::shared_ptr<CustomPointAnnotation>& marker, const std::shared_ptr<Car>& record) {
    auto device = SharedRecords::device(record->get(Car::sn).value_or(std::string()));
    std::weak_ptr<MonitorVC> weak = self();
    // Screen, marker and device are held weakly, so a watch keeps none of them alive. The record
    // is held strongly so that it can be written into.
    deviceWatches_.push_back(device->watch([weak, shown = std::weak_ptr<CustomPointAnnotation>(marker), record,
                                            moved = std::weak_ptr<DeviceRecord>(device)] {
        auto screen = weak.lock();
        auto pin = shown.lock();
        auto device = moved.lock();
        // If any of the three is gone, the change is ignored.
        if (!screen || !pin || !device) return;
        device->writeInto(*record);
        pin->setPointCalloutInfo(calloutInfoOf(*record));
        screen->redrawCallout(*pin);
    }));
}

void MonitorVC::redrawCallout(const CustomPointAnnotation& marker) {
    // The callout is its own annotation, so it is matched to the marker by coordinate. follow
    // never moves a marker, so an open callout keeps matching.
    if (!calloutMapAnnotation_ || calloutMapAnnotation_->coordinate() != marker.coordinate()) return;
    calloutMapAnnotation_->setLocationInfo(marker.pointCalloutInfo());
    // Added again, the callout is drawn again from its information.
    mapView_->removeAnnotation(calloutMapAnnotation_);
    mapView_->addAnnotation(calloutMapAnnotation_);
}

void MonitorVC::saveDormancy(const std::string& text) { platform::writePreference("Dormancy", text); }

std::shared_ptr<Car> MonitorVC::recordOf(const platform::map::Annotation& marker) const {
    // This searches linearly, comparing annotations by identity.
    for (const auto& [shown, record] : markers_) {
        if (shown.get() == &marker) return record;
    }
    return nullptr;
}

std::shared_ptr<platform::map::AnnotationView> MonitorVC::viewForAnnotation(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) {
    if (std::dynamic_pointer_cast<CustomPointAnnotation>(annotation)) return markerView(annotation);
    if (auto anchor = std::dynamic_pointer_cast<CalloutMapAnnotation>(annotation)) return calloutView(map, anchor);
    return nullptr;
}

std::shared_ptr<platform::map::AnnotationView> MonitorVC::markerView(
    const std::shared_ptr<platform::map::Annotation>& marker) {
    // A new pin is made on each call, without reuse.
    auto pin = std::make_shared<platform::map::PinAnnotationView>(marker, kMarkerReuseIdentifier);
    // An annotation with no record in markers_ keeps the kit's default pin and offset. A Look
    // without an image likewise falls back to the standard pin.
    if (auto record = recordOf(*marker)) {
        const auto look = MonitorMarker::look(*record);
        pin->setImageNamed(look.image);
        pin->setCenterOffset(look.centerOffset);
    }
    // The kit's own callout is off; selection adds a CalloutMapAnnotation instead.
    pin->setCanShowCallout(false);
    return pin;
}

std::shared_ptr<platform::map::AnnotationView> MonitorVC::calloutView(
    platform::map::MapView& map, const std::shared_ptr<CalloutMapAnnotation>& anchor) {
    // A reused bubble keeps the cell it was built with and is only filled again below.
    auto bubble =
        std::dynamic_pointer_cast<CallOutMAnnotationView>(map.dequeueReusableAnnotationView(kCalloutReuseIdentifier));
    if (!bubble) {
        bubble = std::make_shared<CallOutMAnnotationView>(anchor, kCalloutReuseIdentifier);
        auto cell = std::make_shared<MonitorPointCell>();
        bubble->contentView()->addSubview(cell);
        bubble->setMonitorInfoView(cell);
    }
    // The shadow is set on every call, for new and reused bubbles alike.
    bubble->setShadowColor(platform::ui::Color::black());
    bubble->setShadowOffset({0, 0});
    bubble->setShadowOpacity(0.4);
    bubble->setShadowRadius(3);
    fillCallout(*bubble, *anchor);
    return bubble;
}

void MonitorVC::fillCallout(CallOutMAnnotationView& bubble, const CalloutMapAnnotation& anchor) {
    // monitorInfoView is set whenever a bubble is created in calloutView, so it is present here.
    const auto& cell = *bubble.monitorInfoView();
    const auto& info = anchor.locationInfo();
    // Without a record, the status label is not written and keeps whatever text it had.
    if (anchor.car()) {
        const auto status = CalloutStatusLine::forMonitor(*anchor.car());
        cell.statusLabel()->setText(status.text);
        // Only "YES" is ever written to the preference from here.
        if (status.dormant) saveDormancy("YES");
        if (status.firstFix) showFirstFixHint();
    }
    cell.nameLabel()->setText(valueOf(info, "name"));
    cell.timeLabel()->setText("时间：" + valueOf(info, "gpstime"));
    cell.addressLabel()->setText(valueOf(info, "address") + "\n");
}

void MonitorVC::showFirstFixHint() {
    // The hint is skipped while the "CueMark" preference holds the kCueMark value; this screen
    // never writes that preference.
    if (platform::preferences().get("CueMark") == kCueMark) return;
    // At most one hint is visible at a time. The weak pointer does not keep the alert alive.
    if (auto shown = firstFixHint_.lock(); shown && shown->isVisible()) return;
    // The button only closes the hint: this screen stores nothing.
    auto alert = platform::ui::AlertView::create("温馨提示", kFirstFixMessage, {}, "确定");
    alert->setTag(kFirstFixAlertTag);
    alert->show();
    firstFixHint_ = alert;
}

void MonitorVC::removeCallout() {
    if (!calloutMapAnnotation_) return;
    mapView_->removeAnnotation(calloutMapAnnotation_);
    calloutMapAnnotation_.reset();
}

void MonitorVC::didSelectAnnotationView(platform::map::MapView& map,
                                        const std::shared_ptr<platform::map::AnnotationView>& view) {
    if (!view) return;
    auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(view->annotation());
    if (!marker) return;
    const auto at = marker->coordinate();
    // Selecting the marker that already has the callout leaves the callout as it is.
    if (calloutMapAnnotation_ && calloutMapAnnotation_->coordinate() == at) return;
    removeCallout();
    // The callout carries the marker's information and record, which fillCallout later reads.
    calloutMapAnnotation_ = std::make_shared<CalloutMapAnnotation>(at.latitude, at.longitude);
    calloutMapAnnotation_->setLocationInfo(marker->pointCalloutInfo());
    calloutMapAnnotation_->setCar(recordOf(*marker));
    map.addAnnotation(calloutMapAnnotation_);
    // The map recenters on the marker with animation.
    map.setCenterCoordinate(at, true);
}

void MonitorVC::didDeselectAnnotationView(platform::map::MapView& /*map*/,
                                          const std::shared_ptr<platform::map::AnnotationView>& view) {
    if (!calloutMapAnnotation_ || !view || !view->annotation()) return;
    // Deselecting the bubble itself keeps it open. Only deselecting the marker at the callout's
    // coordinate closes it.
    if (std::dynamic_pointer_cast<CallOutMAnnotationView>(view)) return;
    if (view->annotation()->coordinate() != calloutMapAnnotation_->coordinate()) return;
    removeCallout();
}

}  // namespace tracker
