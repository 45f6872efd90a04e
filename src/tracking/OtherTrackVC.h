#pragma once

#include <memory>

#include "navigation/ContainerHandOver.h"
#include "shared/NewerAnswers.h"
#include "shared/ValueRecord.h"
#include "platform/core/Timer.h"
#include "platform/kits/LocationManager.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"
#include "service/form/GpsApiClient.h"
#include "service/records/Car.h"
#include "tracking/CarCell.h"
#include "tracking/RouteMode.h"
#include "tracking/RunView.h"

namespace tracker {

// The tracking tab of the per-device container: the status card, the map with the device's
// marker and the text panel, refreshed every 10 seconds while shown. Expanded, the map offers
// its type, zoom and route mode.
class OtherTrackVC : public platform::ui::ViewController,
                     public platform::map::MapViewDelegate,
                     public platform::map::LocationServiceDelegate,
                     public platform::map::RouteSearchDelegate,
                     public platform::kits::LocationManagerDelegate,
                     public platform::ui::AlertViewDelegate {
public:
    static constexpr platform::Duration kRefreshInterval = std::chrono::seconds(10);
    static constexpr float kLevel = 17.0F;
    static constexpr float kMaxLevel = 19.0F;
    static constexpr float kMinLevel = 10.0F;
    static constexpr int kPlusTag = 101;
    static constexpr int kMinusTag = 102;
    static constexpr int kAnimationFrames = 14;
    static constexpr int kAnimationCycles = 11;

    ~OtherTrackVC() override;

    const ContainerHandOver& handOver() const { return handOver_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void configUI();
    // Fills the status card and the text panel from the device record.
    void loadData();
    // One live request for the serial the tab was opened with.
    void getInfoDataServer();
    // Places the card and the map for the model and whether the map is expanded.
    void updateViewConstraints();
    // The expand button's action.
    void btnClick();
    // The zoom buttons' action, by the sender's tag.
    void getMapLevel(int tag);
    void changeMapType();
    // The route button's action.
    void getRoute();
    // Presents the range note.
    void powerClick();

    const std::shared_ptr<Car>& car() const { return car_; }
    const std::shared_ptr<CarCell>& carcell() const { return carcell_; }
    const std::shared_ptr<RunView>& runview() const { return runview_; }
    bool isExpanded() const { return isExpanded_; }
    const std::shared_ptr<platform::ui::View>& carBg() const { return carBg_; }
    const std::shared_ptr<platform::ui::View>& mapBg() const { return mapBg_; }
    const std::shared_ptr<platform::map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<platform::map::LocationService>& locService() const { return locService_; }
    const std::shared_ptr<platform::kits::LocationManager>& locationManager() const { return locationManager_; }
    const std::shared_ptr<platform::map::PointAnnotation>& pointAnnotation() const { return pointAnnotation_; }
    const std::shared_ptr<platform::ui::SegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<platform::ui::Button>& btnPlus() const { return btnPlus_; }
    const std::shared_ptr<platform::ui::Button>& btnMinus() const { return btnMinus_; }
    const std::shared_ptr<platform::ui::Button>& locationbtn() const { return locationbtn_; }
    const std::shared_ptr<platform::ui::Button>& expandButton() const { return expandButton_; }
    float level() const { return level_; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    const RouteMode& routeMode() const { return *routeMode_; }

    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;
    void didGetDrivingRoute(platform::map::RouteSearch& search, const platform::map::DrivingRouteResult& result,
                            int errorCode) override;
    void willStartLocatingUser() override;
    void didUpdateUserLocation(const platform::map::UserLocation& location) override;
    void didUpdateUserHeading(const platform::map::UserLocation& location) override;
    void didUpdateLocations(platform::kits::LocationManager& manager,
                            const std::vector<platform::Coordinate>& locations) override;
    void didFailWithError(platform::kits::LocationManager& manager, platform::kits::LocationError error) override;
    void didChangeAuthorizationStatus(platform::kits::LocationManager& manager,
                                      platform::kits::AuthorizationStatus status) override;
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

private:
    std::shared_ptr<OtherTrackVC> self();
    void buildMap(double width, double height);
    void buildMapControls(double width, double height);
    void buildRouteMode();
    void buildRunView(double width);
    void liveAnswer(const GpsEnvelope& envelope, RecordTicket asked);
    // The address's text height in the panel's font, within the panel's width.
    double addressHeight() const;
    // Electric models with the shorter map.
    bool hasShortBottom() const;

    ContainerHandOver handOver_;
    std::shared_ptr<Car> car_ = std::make_shared<Car>();
    // An answer may lack the serial; the tab keeps asking for the one it was opened with.
    std::string sn_;
    // The live reads: an answer older than the one shown changes nothing.
    NewerAnswers liveAnswers_;
    std::shared_ptr<CarCell> carcell_;
    std::shared_ptr<RunView> runview_;
    bool isExpanded_ = false;
    std::shared_ptr<platform::ui::View> carBg_;
    std::shared_ptr<platform::ui::View> mapBg_;
    std::shared_ptr<platform::map::MapView> mapView_;
    std::shared_ptr<platform::map::LocationService> locService_;
    std::shared_ptr<platform::kits::LocationManager> locationManager_;
    std::unique_ptr<RouteMode> routeMode_;
    std::shared_ptr<platform::map::PointAnnotation> pointAnnotation_;
    std::shared_ptr<platform::ui::SegmentedControl> segment_;
    std::shared_ptr<platform::ui::Button> btnPlus_;
    std::shared_ptr<platform::ui::Button> btnMinus_;
    std::shared_ptr<platform::ui::Button> locationbtn_;
    std::shared_ptr<platform::ui::Button> expandButton_;
    float level_ = kLevel;
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace tracker
