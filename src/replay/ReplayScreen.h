#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Observation.h"
#include "platform/core/Timer.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/Polyline.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerDoneDelegate.h"
#include "platform/ui/ViewController.h"
#include "replay/ReplayBars.h"
#include "replay/ReplayFigures.h"
#include "replay/TrackRegion.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"
#include "shared/CustomPointAnnotation.h"
#include "shared/DeviceRecord.h"
#include "shared/NewerAnswers.h"
#include "shared/ReplayRange.h"

namespace tracker {

enum class ReplayState { awaitingRange, loadingTrack, playing, paused, suspended, finished };

// The points of a loaded track, held in place: a day can bring 100,000 of them.
using Track = std::vector<Car>;

// What the two replay screens share: the mode of the title, the range chooser and the custom
// range dialog with their pickers, the history request, the replay engine with its timer and
// controls, the bars and the summary card. The twins differ in a few texts, in how they report
// a range without a track and in how they draw a track.
class ReplayScreen : public platform::ui::ViewController,
                     public platform::map::MapViewDelegate,
                     public platform::ui::CustomDialogDelegate,
                     public platform::ui::PickerDoneDelegate,
                     public platform::ui::AlertViewDelegate {
public:
    static constexpr int kTodayRow = 101;
    static constexpr int kYesterdayRow = 102;
    static constexpr int kDayBeforeRow = 103;
    static constexpr int kCustomRow = 104;
    static constexpr int kDateButton = 1;
    static constexpr int kTimeButton = 2;
    static constexpr int kNoRecordAlert = 2001;
    static constexpr const char* kTimeStr = "00:00-23:59";

    ~ReplayScreen() override;

    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    const std::string& quickStrSN() const { return quickStrSN_; }
    int count() const { return count_; }
    // The replay period in seconds: a single-precision value, widened for the timer.
    double time() const { return time_; }
    bool isPause() const { return isPause_; }
    bool isLurk() const { return isLurk_; }
    const std::shared_ptr<CustomPointAnnotation>& point3Annotation() const { return point3Annotation_; }
    const std::shared_ptr<platform::map::Polyline>& lineOne() const { return lineOne_; }
    const ReplayBars& bars() const { return bars_; }
    const std::shared_ptr<platform::ui::Slider>& slider() const { return bars_.slider; }
    const std::string& tMileageStr() const { return tMileageStr_; }
    const std::optional<Track>& historyArr() const { return historyArr_; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    ReplayState state() const { return state_; }
    const std::shared_ptr<platform::ui::CustomDialog>& alertViewPlay() const { return alertViewPlay_; }
    const std::shared_ptr<platform::ui::View>& pickview() const { return pickview_; }
    bool isBtnYESorNO() const { return isBtnYESorNO_; }
    const std::string& selectDateStr() const { return selectDateStr_; }
    const std::string& showTimeStr() const { return showTimeStr_; }
    const std::shared_ptr<platform::ui::Button>& dateBtn() const { return dateBtn_; }
    const std::shared_ptr<platform::ui::Button>& timeBtn() const { return timeBtn_; }
    const std::shared_ptr<platform::map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<platform::ui::View>& view1() const { return view1_; }
    const std::shared_ptr<platform::ui::Label>& playbackTimeLab() const { return bars_.playbackTimeLab; }
    const std::shared_ptr<platform::ui::Label>& goValueLab() const { return bars_.goValueLab; }
    const std::shared_ptr<platform::ui::Button>& btnPlay() const { return bars_.btnPlay; }
    const std::shared_ptr<platform::ui::Button>& btnPause() const { return bars_.btnPause; }
    // The text of the navigation bar's title view.
    std::string titleBarText() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The again button: clears the track and runs the title's mode again.
    void getReset();
    // Opens a new range chooser.
    void getPlaybackTime();
    std::shared_ptr<platform::ui::View> customPlaybackView();
    std::shared_ptr<platform::ui::View> customPlaybackView1();
    void btnClick(int tag);
    void getDataServer(const std::string& sn, const std::string& start, const std::string& end);
    // (Re)starts the replay timer with the period `time`; only one runs, and none without a track.
    virtual void targetMethod();
    // One replay step, run by the timer: shows the point `count` names and moves on.
    void removeAnnotation();
    // A speed level button, by its tag 301 to 305: the next period, and the replay runs at it.
    void levelAction(int tag);
    void getPlayOrPause();
    // The slider moved by the user.
    void getValueChanged();
    // The summary card's tap.
    void tap();

    // The bars and the card's labels, once when the screen loads.
    void infoBarViewShow();
    // The name the device record holds now.
    std::string deviceName() const;
    // The statistics of a newly loaded track into the card.
    void infoBarValueShow(const Track& track);
    // Puts a loaded track on the map; drawing its end starts the replay.
    virtual void centerMap(const Track& track) = 0;
    // The heading arrow of the moving marker.
    static std::string judgeImage(long long degrees);

    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;

    void dialogButtonTouchUpInside(platform::ui::CustomDialog& dialog, int buttonIndex) override;
    void pickerDone(platform::ui::View& picker, const std::string& result) override;
    void alertView(platform::ui::AlertView& alert, int buttonIndex) override;

protected:
    struct Twin {
        std::string rangeButtonImage;
        std::string futureDateRefusal;
        std::string dayBeforeTitleBar;
        // The screen of the long-standby models: lurk points, no running mileage, its own
        // texts, and its first step at once.
        bool lurks;
    };
    explicit ReplayScreen(Twin twin);

    // Drawing, shared by the twins' centerMap.
    std::shared_ptr<CustomPointAnnotation> addMarker(platform::Coordinate at, std::optional<std::string> title,
                                                     std::string subtitle, std::int64_t tag = 0);
    // The moving marker of point `index`, at its last fix; none before the first fix.
    void drawMovingMarker(std::size_t index);
    // The region around the fixes and the polyline through the vertices.
    void finishDrawing(const TrackRegion& region, const std::vector<platform::Coordinate>& vertices);
    void setLurk(bool lurk) { isLurk_ = lurk; }

    // Before the screen is built: where the device comes from.
    virtual void takeDevice() {}
    void setBoundsFlag(int flag) { boundsFlag_ = flag; }
    int boundsFlag() const { return boundsFlag_; }

private:
    // From now on the name bar follows the device's record.
    void followDevice();
    void startMode();
    void requestPreset(int daysBack);
    void requestRange(const ReplayRange& range);
    void openCustomRange();
    // Overlay up and any track cleared, before a new range.
    void beginChoice();
    void showPlayButton();
    void choosePreset(int row);
    void chooseCustom();
    void clearTrack();
    void setModeTitle(const std::string& title, const std::string& titleBar);
    void showPicker(std::shared_ptr<platform::ui::View> picker);
    void removePicker();
    void answered(const GpsEnvelope& envelope);
    void noRecord();
    void failed();
    // Shows point `count` in the info bar and with the moving marker; after a scrub the lurk
    // screen's address or speed goes without its caption.
    void showPoint(const Car& point, bool scrubbed);
    void showRunningMileage();
    void finish();
    // A replay that runs again shows it: not paused, the pause image.
    void showRunning();
    std::shared_ptr<platform::ui::Button> rangeRow(platform::ui::View& content, int index);

    Twin twin_;
    std::shared_ptr<Car> car_;
    // The device's record: the name bar shows the device's name as it has it, whenever it moves.
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    std::string quickStrSN_;
    int boundsFlag_ = 0;
    int count_ = 0;
    float time_ = 0.8F;
    bool isPause_ = false;
    bool isLurk_ = false;
    std::optional<Track> historyArr_;
    std::shared_ptr<platform::Timer> timer_;
    ReplayState state_ = ReplayState::awaitingRange;
    NewerAnswers trackRequests_;

    std::shared_ptr<platform::ui::CustomDialog> alertViewPlay_;
    std::shared_ptr<platform::ui::View> pickview_;
    bool isBtnYESorNO_ = false;
    std::string selectDateStr_;
    std::string showTimeStr_;
    std::shared_ptr<platform::ui::Button> dateBtn_;
    std::shared_ptr<platform::ui::Button> timeBtn_;

    std::shared_ptr<platform::map::MapView> mapView_;
    std::shared_ptr<platform::ui::View> view1_;
    std::shared_ptr<platform::ui::View> view2_;
    ReplayBars bars_;

    std::shared_ptr<CustomPointAnnotation> point3Annotation_;
    std::shared_ptr<platform::map::Polyline> lineOne_;
    // List screen: per point, the running mileage in hundredths of a kilometre.
    std::vector<std::uint32_t> sumArrs_;
    std::string tMileageStr_;
    // Per point, the index of the last fixed point at or before it (-1: none yet).
    std::vector<std::int32_t> shownFix_;
};

}  // namespace tracker
