#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/kits/LocationManager.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/PickerDoneDelegate.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"
#include "service/form/GpsApiClient.h"
#include "service/records/Car.h"
#include "platform/core/Observation.h"
#include "shared/DeviceRecord.h"
#include "shared/CustomPointAnnotation.h"
#include "shared/NewerAnswers.h"
#include "tracking/CalloutMapAnnotation.h"
#include "tracking/FunctionMenu.h"
#include "tracking/RouteMode.h"
#include "tracking/WakeUpSms.h"

namespace tracker {

class CallOutAnnotationView;

// Follows one device live on the map: every 10 seconds it asks for the device's state, moves
// the marker there and opens the device's callout unless the user has hidden it.
class TrackingVC : public platform::ui::ViewController,
                   public platform::map::MapViewDelegate,
                   public platform::map::LocationServiceDelegate,
                   public platform::map::RouteSearchDelegate,
                   public platform::kits::LocationManagerDelegate,
                   public platform::ui::AlertViewDelegate,
                   public platform::ui::PickerDoneDelegate {
public:
    static constexpr platform::Duration kRefreshInterval = std::chrono::seconds(10);
    static constexpr float kLevel = 19.0F;
    static constexpr int kPlusTag = 101;
    static constexpr int kMinusTag = 102;
    static constexpr int kFirstFixAlertTag = 11001;
    static constexpr int kWakePromptTag = 333;
    static constexpr int kWakeSubmittedTag = 334;
    static constexpr int kDialPromptTag = 444;
    static constexpr int kPlaybackChooserTag = 101;

    // The version and serial the opener gives; the serial is the subject of the one-time
    // road-state request.
    TrackingVC(std::string versionT, std::string SNT);
    ~TrackingVC() override;

    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }
    void setHomeList(std::vector<std::shared_ptr<Car>> homeList) { homeList_ = std::move(homeList); }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    void setUserID1(std::string userID1) { userID1_ = std::move(userID1); }
    const std::string& userID1() const { return userID1_; }
    void setWxbd(std::optional<std::string> wxbd) { wxbd_ = std::move(wxbd); }
    const std::optional<std::string>& wxbd() const { return wxbd_; }
    const std::string& version() const { return versionT_; }
    const std::string& sn() const { return SNT_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Whether the device gets the function menu (else a single route button): by its model and
    // its capability bits.
    static bool hasFunctionMenu(const Car& car);

    // One live request for the serial taken at load.
    void getInfoDataServer();
    // The one-time road-state request for the serial the opener gave.
    void getAppIsroad();
    // Back to the device list: pops to one below, or pushes a new one.
    void leftClick();
    void getMyLocation();
    void moreBtnClick();
    // Hides or shows the callout.
    void closeWindowt();
    // The zoom buttons' action, by the sender's tag.
    void getMapLevel(int tag);
    void changeMapType();
    void intentToHistory();
    void intentToOrder();
    void intentToMessage();
    void intentToMove();
    // A row of the replay chooser, by its tag.
    void btnClick(int tag);
    // The drop-down list: rebuilt, then shown or collapsed in turn. The screen only ever
    // collapses it.
    void menuViewShow();
    void menuBtnClickd(int tag);
    void radioButtonSelectedAtIndex(unsigned index, const std::string& group);
    // Whole-text patterns: a mobile or fixed-line number, a mail address, digits only (empty
    // included).
    static bool isValidateMobile(std::string_view text);
    static bool isValidateEmail(std::string_view text);
    static bool isValidateMumber(std::string_view text);
    static void saveCueMark(const std::string& text);
    static void saveDormancy(const std::string& text);

    // The live map's state.
    const std::string& liveSn() const { return sn_; }
    const std::optional<std::string>& temStr() const { return temStr_; }
    float level() const { return level_; }
    const std::shared_ptr<platform::map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<CustomPointAnnotation>& pointAnnotation() const { return pointAnnotation_; }
    const std::shared_ptr<CalloutMapAnnotation>& calloutMapAnnotation() const { return calloutMapAnnotation_; }
    bool isFlag() const { return isFlag_; }
    void setIsFlag(bool hidden) { isFlag_ = hidden; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    // None when the device has no function menu.
    const std::shared_ptr<FunctionMenu>& menu() const { return menu_; }
    const std::shared_ptr<platform::map::PinAnnotationView>& anntationview() const { return anntationview_; }
    const std::optional<std::string>& picture() const { return picture_; }
    const RouteMode& routeMode() const { return *routeMode_; }
    const std::shared_ptr<platform::ui::AlertView>& hxxmAlert() const { return hxxmAlert_; }
    const std::shared_ptr<platform::ui::CustomDialog>& alertViewPlay() const { return alertViewPlay_; }
    const std::shared_ptr<platform::ui::View>& menuView2() const { return menuView2_; }
    bool isMenuView() const { return isMenuView_; }
    // A custom replay range's pickers: the date picker when `isBtnYESorNO`, else the time span.
    // The screen opens neither; whoever does sets these first.
    bool isBtnYESorNO() const { return isBtnYESorNO_; }
    void setIsBtnYESorNO(bool datePicker) { isBtnYESorNO_ = datePicker; }
    void setDateBtn(std::shared_ptr<platform::ui::Button> button) { dateBtn_ = std::move(button); }
    void setTimeBtn(std::shared_ptr<platform::ui::Button> button) { timeBtn_ = std::move(button); }
    const std::string& selectDateStr() const { return selectDateStr_; }
    const std::string& showTimeStr() const { return showTimeStr_; }

    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    void didSelectAnnotationView(platform::map::MapView& map,
                                 const std::shared_ptr<platform::map::AnnotationView>& view) override;
    void didDeselectAnnotationView(platform::map::MapView& map,
                                   const std::shared_ptr<platform::map::AnnotationView>& view) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;
    void pickerDone(platform::ui::View& picker, const std::string& result) override;
    void didGetDrivingRoute(platform::map::RouteSearch& search, const platform::map::DrivingRouteResult& result,
                            int errorCode) override;
    void didUpdateLocations(platform::kits::LocationManager& manager,
                            const std::vector<platform::Coordinate>& locations) override;
    void didFailWithError(platform::kits::LocationManager& manager, platform::kits::LocationError error) override;
    void didChangeAuthorizationStatus(platform::kits::LocationManager& manager,
                                      platform::kits::AuthorizationStatus status) override;
    void willStartLocatingUser() override;
    void didUpdateUserHeading(const platform::map::UserLocation& location) override;

private:
    std::shared_ptr<TrackingVC> self();
    void buildBarButtons();
    void buildMap(double width, double height);
    void buildRouteButton(double width);
    void buildRouteMode();
    void menuToggled(bool open);
    void startRefresh();
    // The device's record moved: car_ takes it and an open callout shows it.
    void deviceMoved();
    void liveAnswer(const GpsEnvelope& envelope, RecordTicket asked);
    // The marker and the callout from the current record.
    void drawCar();
    // The map follows the device, refreshing and drawing it, except in route mode.
    bool followsDevice() const;
    // Only a shown screen refreshes; answers whether it was resumed.
    bool resumeRefresh();
    // Takes the anchor off the map and forgets it.
    void removeCallout();
    void openCallout(platform::Coordinate at);
    // None without a fix.
    void openCalloutAtFix();

    std::shared_ptr<platform::map::AnnotationView> markerView(const std::shared_ptr<platform::map::Annotation>& marker);
    std::shared_ptr<platform::map::AnnotationView> calloutView(platform::map::MapView& map,
                                                               const std::shared_ptr<platform::map::Annotation>& anchor);
    void fillCallout(CallOutAnnotationView& bubble);
    // At most one hint at a time, and none once the user has acknowledged it.
    void showFirstFixHint();
    void pushOrderVC();
    // Offers to wake a sleeping device: by the service for an IoT card, else by a call.
    void offerWakeUp();
    std::string sim() const;

    std::shared_ptr<Car> car_;
    std::vector<std::shared_ptr<Car>> homeList_;
    std::string userID1_;
    std::optional<std::string> wxbd_;
    std::string versionT_;
    std::string SNT_;

    std::string sn_;
    // The live reads: an answer older than the one drawn moves nothing.
    NewerAnswers liveAnswers_;
    // The device as every screen of it has it: the live reads go through it, and a change made on
    // another screen reaches car_ (the callout's name, the number the device is woken by).
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    std::optional<std::string> temStr_;
    float level_ = kLevel;
    std::shared_ptr<platform::map::MapView> mapView_;
    std::shared_ptr<platform::map::LocationService> locService_;
    std::unique_ptr<RouteMode> routeMode_;
    std::shared_ptr<platform::kits::LocationManager> locationManager_;
    std::shared_ptr<platform::ui::SegmentedControl> segment_;
    std::shared_ptr<platform::ui::Button> btnPlus_;
    std::shared_ptr<platform::ui::Button> btnMinus_;
    std::shared_ptr<platform::ui::Button> routeButton_;
    std::shared_ptr<CustomPointAnnotation> pointAnnotation_;
    std::shared_ptr<CalloutMapAnnotation> calloutMapAnnotation_;
    bool isFlag_ = false;
    // An answer or a menu close came while the screen was hidden.
    bool redrawOnAppear_ = false;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<FunctionMenu> menu_;
    std::optional<std::string> picture_;
    std::shared_ptr<platform::map::PinAnnotationView> anntationview_;
    std::weak_ptr<platform::ui::AlertView> firstFixHint_;
    std::shared_ptr<platform::ui::AlertView> hxxmAlert_;
    std::shared_ptr<platform::ui::CustomDialog> alertViewPlay_;
    std::shared_ptr<WakeUpSms> wakeUp_ = std::make_shared<WakeUpSms>();
    std::shared_ptr<platform::ui::View> menuView2_;
    bool isMenuView_ = true;
    bool isBtnYESorNO_ = false;
    std::string selectDateStr_;
    std::string showTimeStr_;
    std::shared_ptr<platform::ui::Button> dateBtn_;
    std::shared_ptr<platform::ui::Button> timeBtn_;
    unsigned stateIndex_ = 0;
    unsigned typeIndex_ = 0;
};

}  // namespace tracker
