#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Coordinate.h"
#include "platform/kits/LocationManager.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/DrivingRoute.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/OverlayView.h"
#include "platform/map/Polyline.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tracking/RouteAnnotation.h"

namespace tracker {

// How a screen shows route mode: the route button's images (or its selection, when the button
// carries an image for each state) and whether entering and leaving are announced.
struct RouteModeLook {
    std::string onImage;
    std::string offImage;
    bool announcesStart = false;
    bool announcesEnd = true;
    bool selectsButton = false;
};

// What route mode asks of the screen that has it.
struct RouteModeHost {
    std::function<void()> pauseRefresh;
    // Resumes the live refresh and asks for the device's state at once.
    std::function<void()> resumeRefresh;
    // Where the route ends: the device's corrected position.
    std::function<platform::Coordinate()> destination;
    std::weak_ptr<platform::ui::AlertViewDelegate> alertDelegate;
};

// The driving route from the phone to the device on a screen's map: switched by the route button,
// it pauses the screen's live refresh, follows the phone and draws the route found.
class RouteMode {
public:
    static constexpr int kLocationAlertTag = 205;

    RouteMode(std::shared_ptr<platform::map::MapView> map, std::shared_ptr<platform::map::LocationService> locService,
              std::shared_ptr<platform::kits::LocationManager> locationManager,
              std::weak_ptr<platform::map::RouteSearchDelegate> searchDelegate, RouteModeLook look, RouteModeHost host);

    // The button whose image shows the mode, and the caption whose colour does (if any).
    void setRouteButton(std::weak_ptr<platform::ui::Button> button, std::weak_ptr<platform::ui::Label> caption = {});
    void setSearchDelegate(std::weak_ptr<platform::map::RouteSearchDelegate> d);

    // The route button's action: switches route mode unless location access is refused.
    void getMyLocation();
    // Switches route mode off if it is on, as the route button does.
    void leave();

    // The route search's report; a result for a search that is no longer wanted is dropped.
    void didGetDrivingRoute(platform::map::RouteSearch& search, const platform::map::DrivingRouteResult& result,
                            int errorCode);
    std::shared_ptr<platform::map::AnnotationView> getRouteAnnotationView(
        platform::map::MapView& map, const std::shared_ptr<RouteAnnotation>& annotation) const;
    static std::shared_ptr<platform::map::OverlayView> routeLineView(const std::shared_ptr<platform::map::Overlay>& overlay);
    static std::optional<std::string> getMyBundlePath1(const std::string& fileName);

    // Reports of the phone's location manager and the user-location service.
    void didUpdateLocations();
    void didFailWithError(platform::kits::LocationError error);
    void didChangeAuthorizationStatus(platform::kits::AuthorizationStatus status);
    void willStartLocatingUser();
    // The user-location service's position: the route's start once both values are known.
    void didUpdateUserLocation(const platform::map::UserLocation& location);
    void didUpdateUserHeading(const platform::map::UserLocation& location);
    // The location-settings alert's answer.
    void locationAlertAnswer(int buttonIndex);

    bool locationflag() const { return locationflag_; }
    bool isFlag1() const { return isFlag1_; }
    int dingwei() const { return dingwei_; }
    int flagdingwei() const { return flagdingwei_; }
    const std::optional<platform::Coordinate>& coordinate2d() const { return coordinate2d_; }
    platform::Coordinate carcoordinate2d() const { return carcoordinate2d_; }
    const std::vector<std::shared_ptr<RouteAnnotation>>& itemArray() const { return itemArray_; }
    const std::shared_ptr<platform::map::Polyline>& polyLine() const { return polyLine_; }
    std::int32_t planPointCounts() const { return planPointCounts_; }

private:
    void switchOn();
    void switchOff();
    void showMode(bool on);
    void takePosition(const std::optional<platform::Coordinate>& at);
    void search();
    void addNode(platform::Coordinate at, std::int32_t type, std::string title, std::int32_t degree = 0);
    void drawRoute(const platform::map::DrivingRoute& route);

    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<platform::map::LocationService> locService_;
    std::shared_ptr<platform::kits::LocationManager> locationManager_;
    std::weak_ptr<platform::map::RouteSearchDelegate> searchDelegate_;
    // The search whose result is wanted; a new search or leaving route mode drops it.
    std::shared_ptr<platform::map::RouteSearch> routesearch_;
    RouteModeLook look_;
    RouteModeHost host_;
    std::weak_ptr<platform::ui::Button> routeButton_;
    std::weak_ptr<platform::ui::Label> caption_;

    bool locationflag_ = false;
    bool isFlag1_ = false;
    int dingwei_ = 0;
    int flagdingwei_ = 0;
    bool searchWaitsForPosition_ = false;
    std::optional<platform::Coordinate> coordinate2d_;
    platform::Coordinate carcoordinate2d_;
    std::vector<std::shared_ptr<RouteAnnotation>> itemArray_;
    std::shared_ptr<platform::map::Polyline> polyLine_;
    std::int32_t planPointCounts_ = 0;
};

}  // namespace tracker
