/*
 * Runs a map's route mode, which is toggled by getMyLocation. Switching on starts location, pauses
 * the host's refresh and sends a driving search from the phone's position to the host's
 * destination. With no position yet, the search waits for the first non-zero fix in takePosition.
 * The host forwards search results, location and alert callbacks here: didGetDrivingRoute clears
 * the map and draws nodes and a polyline, whose views come from getRouteAnnotationView and
 * routeLineView. switchOff removes only what the mode drew and resumes refresh. A Denied location
 * error sets flagdingwei_, and from then on presses stop toggling until authorization returns.
 */
#include "tracking/RouteMode.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/ImageStore.h"
#include "platform/map/MapBundle.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::map::AnnotationView;
using platform::ui::Color;

// standsOnPoint lifts the view by half its height so its bottom sits on the coordinate; turned
// means the icon is rotated by the node's degree each time it is shown.
struct NodeLook {
    const char* reuseIdentifier;
    const char* image;
    bool standsOnPoint;
    bool turned;
};

// By route node type.
constexpr NodeLook kNodeLooks[] = {
    {"start_node", "images/icon_nav_start.png", true, false},
    {"end_node", "images/icon_nav_end.png", true, false},
    {"bus_node", "images/icon_nav_bus.png", false, false},
    {"rail_node", "images/icon_nav_rail.png", false, false},
    {"route_node", "images/icon_direction.png", false, true},
    {"waypoint_node", "images/icon_nav_waypoint.png", false, true},
};

// Any missing path, image or rotation leaves the view's current image unchanged. The cache key
// names the rotation, e.g. degree 90 gives "<path> turned 90".
void setTurnedImage(AnnotationView& view, const std::optional<std::string>& path, int degree) {
    if (!path) return;
    auto image = platform::ui::ImageStore::shared().image(*path);
    if (!image) return;
    if (auto turned = image->turned(degree)) view.setImage(*turned, *path + " turned " + std::to_string(degree));
}

}  // namespace

RouteMode::RouteMode(std::shared_ptr<platform::map::MapView> map,
                     std::shared_ptr<platform::map::LocationService> locService,
                     std::shared_ptr<platform::kits::LocationManager> locationManager,
                     std::weak_ptr<platform::map::RouteSearchDelegate> searchDelegate, RouteModeLook look,
                     RouteModeHost host)
    : map_(std::move(map)),
      locService_(std::move(locService)),
      locationManager_(std::move(locationManager)),
      searchDelegate_(std::move(searchDelegate)),
      look_(std::move(look)),
      host_(std::move(host)) {}

// Held weakly, so a removed button or caption is simply skipped by showMode and the caption
// colouring.
void RouteMode::setRouteButton(std::weak_ptr<platform::ui::Button> button, std::weak_ptr<platform::ui::Label> caption) {
    routeButton_ = std::move(button);
    caption_ = std::move(caption);
}

// Also rebinds a search already in flight, so its result reaches the new delegate.
void RouteMode::setSearchDelegate(std::weak_ptr<platform::map::RouteSearchDelegate> d) {
    searchDelegate_ = std::move(d);
    if (routesearch_) routesearch_->setDelegate(searchDelegate_);
}

// Every press starts location updates. Once a Denied error has set flagdingwei_ to 1, a press only
// sets dingwei_ = 1 and does not toggle, so the next Denied error shows the settings alert.
void RouteMode::getMyLocation() {
    locationManager_->startUpdatingLocation();
    if (flagdingwei_ == 1) {
        dingwei_ = 1;
        return;
    }
    if (!locationflag_) {
        switchOn();
    } else {
        switchOff();
    }
    locationflag_ = !locationflag_;
}

void RouteMode::leave() {
    if (!locationflag_) return;
    switchOff();
    locationflag_ = false;
}

void RouteMode::showMode(bool on) {
    auto button = routeButton_.lock();
    if (!button) return;
    if (look_.selectsButton) {
        button->setSelected(on);
    } else {
        button->setImage(on ? look_.onImage : look_.offImage);
    }
}

void RouteMode::switchOn() {
    dingwei_ = 1;
    locationManager_->startUpdatingLocation();
    locService_->start();
    isFlag1_ = false;
    if (host_.pauseRefresh) host_.pauseRefresh();
    showMode(true);
    if (auto caption = caption_.lock()) caption->setTextColor(Color::rgb255(100, 189, 6));
    map_->setShowsUserLocation(false);
    map_->setUserTrackingMode(platform::map::UserTrackingMode::None);
    map_->setShowsUserLocation(true);
    if (coordinate2d_) map_->setCenterCoordinate(*coordinate2d_, true);
    map_->updateLocationView({true, false, {0, 0}});
    // Without a host destination callback the route ends at a default Coordinate.
    carcoordinate2d_ = host_.destination ? host_.destination() : platform::Coordinate{};
    // Without the phone's position there is no start: the search waits for the first report.
    searchWaitsForPosition_ = !coordinate2d_;
    if (!searchWaitsForPosition_) search();
    // The mode is on whether or not the search could be sent.
    if (look_.announcesStart) QNBUTL::alert("GPS定位开启");
}

// Needs coordinate2d_ set; both callers check it first. The new search replaces any earlier one,
// so the older result fails the identity check in didGetDrivingRoute.
void RouteMode::search() {
    searchWaitsForPosition_ = false;
    routesearch_ = std::make_shared<platform::map::RouteSearch>();
    routesearch_->setDelegate(searchDelegate_);
    platform::log(routesearch_->drivingSearch(*coordinate2d_, carcoordinate2d_) ? "car检索发送成功" : "car检索发送失败");
}

// Dropping routesearch_ makes a result still on its way fail the identity check. Only the mode's
// own line and nodes are removed, leaving the rest of the map as it is.
void RouteMode::switchOff() {
    isFlag1_ = true;
    searchWaitsForPosition_ = false;
    routesearch_.reset();
    showMode(false);
    if (polyLine_) map_->removeOverlay(polyLine_);
    polyLine_.reset();
    for (const auto& node : itemArray_) map_->removeAnnotation(node);
    itemArray_.clear();
    if (auto caption = caption_.lock()) caption->setTextColor(Color::rgb(0.6, 0.6, 0.6));
    locService_->stop();
    map_->setShowsUserLocation(false);
    if (look_.announcesEnd) QNBUTL::alert("GPS定位关闭");
    if (host_.resumeRefresh) host_.resumeRefresh();
}

void RouteMode::didGetDrivingRoute(platform::map::RouteSearch& search, const platform::map::DrivingRouteResult& result,
                                   int errorCode) {
    // Results are taken only while the mode is on and only from the current search.
    if (!locationflag_ || &search != routesearch_.get()) return;
    routesearch_.reset();
    // Whatever the outcome: after a failed search the map stays empty until route mode ends, and
    // the next live answer brings the device back.
    map_->removeAnnotations(map_->annotations());
    map_->removeOverlays(map_->overlays());
    itemArray_.clear();
    // Only the first route is drawn; an error code or an empty route list leaves the map empty.
    if (errorCode != platform::map::kRouteSearchNoError || result.routes.empty()) return;
    drawRoute(result.routes.front());
}

// For three steps the nodes are added in this order: start, step 0, step 1, end, step 2, then any
// waypoints. The line joins the points of all steps in order, and planPointCounts_ sizes it up
// front.
void RouteMode::drawRoute(const platform::map::DrivingRoute& route) {
    planPointCounts_ = 0;
    const auto& steps = route.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A route of one step has its start and no end node.
        if (i == 0) {
            addNode(route.starting, kRouteNodeStart, "起点");
        } else if (i + 1 == steps.size()) {
            addNode(route.terminal, kRouteNodeEnd, "终点");
        }
        // Step direction is scaled by 30 into the icon's rotation, e.g. direction 3 turns it 90
        // degrees.
        addNode(steps[i].entrance, kRouteNodeStep, steps[i].entranceInstruction, steps[i].direction * 30);
        planPointCounts_ += static_cast<std::int32_t>(steps[i].points.size());
    }
    for (const auto& waypoint : route.waypoints) addNode(waypoint.location, kRouteNodeWaypoint, waypoint.name);

    std::vector<platform::map::MapPoint> points;
    points.reserve(static_cast<std::size_t>(planPointCounts_));
    for (const auto& step : steps) points.insert(points.end(), step.points.begin(), step.points.end());
    polyLine_ = std::make_shared<platform::map::Polyline>(std::move(points));
    map_->addOverlay(polyLine_);
}

void RouteMode::addNode(platform::Coordinate at, std::int32_t type, std::string title, std::int32_t degree) {
    auto node = std::make_shared<RouteAnnotation>();
    node->setCoordinate(at);
    node->setTitle(std::move(title));
    node->setType(type);
    node->setDegree(degree);
    map_->addAnnotation(node);
    // itemArray_ lets switchOff remove exactly these nodes.
    itemArray_.push_back(std::move(node));
}

std::shared_ptr<AnnotationView> RouteMode::getRouteAnnotationView(
    platform::map::MapView& map, const std::shared_ptr<RouteAnnotation>& annotation) const {
    const auto type = annotation->type();
    // The type indexes kNodeLooks directly; a type outside the table gets no view.
    if (type < 0 || type >= static_cast<std::int32_t>(std::size(kNodeLooks))) return nullptr;
    const NodeLook& look = kNodeLooks[type];
    auto view = map.dequeueReusableAnnotationView(look.reuseIdentifier);
    const auto path = getMyBundlePath1(look.image);
    // A reused view keeps the fixed image and offset it was given when created; only turned icons
    // are reset each time, since every node's degree may differ.
    if (!view) {
        view = std::make_shared<AnnotationView>(annotation, look.reuseIdentifier);
        if (!look.turned) view->setImageNamed(path);
        if (look.standsOnPoint) view->setCenterOffset({0, -view->frame().size().height / 2});
    }
    if (look.turned) setTurnedImage(*view, path, annotation->degree());
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    return view;
}

std::shared_ptr<platform::map::OverlayView> RouteMode::routeLineView(
    const std::shared_ptr<platform::map::Overlay>& overlay) {
    // Only polylines get the route's styled view; any other overlay gets none.
    if (!std::dynamic_pointer_cast<platform::map::Polyline>(overlay)) return nullptr;
    auto line = std::make_shared<platform::map::OverlayView>(overlay);
    line->setFillColor(Color::rgb(0, 1, 1, 1));
    line->setStrokeColor(Color::rgb(0, 0, 1, 0.7));
    line->setLineWidth(3);
    return line;
}

std::optional<std::string> RouteMode::getMyBundlePath1(const std::string& fileName) {
    return platform::map::MapBundle::pathFor(fileName);
}

void RouteMode::didUpdateLocations() { takePosition(locService_->userLocation().location); }

void RouteMode::takePosition(const std::optional<platform::Coordinate>& at) {
    // A position with a zero value is no fix: the last one stays the route's start.
    if (!at || at->latitude == 0 || at->longitude == 0) return;
    coordinate2d_ = *at;
    // The map shows the phone where the route starts.
    auto shown = map_->userLocation();
    shown.location = coordinate2d_;
    map_->updateLocationData(shown);
    // A search deferred by switchOn is sent on the first valid fix, and only while the mode is on.
    if (searchWaitsForPosition_ && locationflag_) search();
}

void RouteMode::didFailWithError(platform::kits::LocationError error) {
    using platform::kits::LocationError;
    switch (error) {
        case LocationError::Denied:
            flagdingwei_ = 1;
            // flagdingwei_ is set on every denial, but the alert shows only after a press or
            // switchOn has set dingwei_ to 1.
            if (dingwei_ != 1) return;
            platform::log("Permission to retrieve location is denied.");
            {
                auto alert = platform::ui::AlertView::create("注意", "定位服务未开启，请到 设置-隐私 中打开定位服务",
                                                             host_.alertDelegate, "取消", {"确定"});
                alert->setTag(kLocationAlertTag);
                alert->show();
            }
            locationManager_->stopUpdatingLocation();
            return;
        case LocationError::LocationUnknown:
            platform::log("Currently unable to retrieve location.");
            return;
        case LocationError::Network:
            platform::log("Network used to retrieve location is unavailable.");
            return;
    }
}

void RouteMode::didChangeAuthorizationStatus(platform::kits::AuthorizationStatus status) {
    using platform::kits::AuthorizationStatus;
    // Denied only clears dingwei_, so no alert shows until the next press. AuthorizedWhenInUse
    // clears both flags and restarts updates, so presses toggle again; other statuses change
    // nothing.
    if (status == AuthorizationStatus::Denied) {
        dingwei_ = 0;
    } else if (status == AuthorizationStatus::AuthorizedWhenInUse) {
        flagdingwei_ = 0;
        dingwei_ = 0;
        locationManager_->startUpdatingLocation();
    }
    platform::log(std::to_string(flagdingwei_));
}

void RouteMode::willStartLocatingUser() { platform::log("start locate"); }

void RouteMode::didUpdateUserLocation(const platform::map::UserLocation& location) {
    if (!location.location) return;
    platform::log("当前位置" + std::to_string(location.location->latitude) + "," +
                  std::to_string(location.location->longitude));
    takePosition(location.location);
}

void RouteMode::didUpdateUserHeading(const platform::map::UserLocation& location) { map_->updateLocationData(location); }

void RouteMode::locationAlertAnswer(int buttonIndex) {
    // Only button index 1 opens the location settings; any other index does nothing.
    if (buttonIndex == 1) platform::kits::LocationManager::openLocationSettings();
}

}  // namespace tracker
