#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Observation.h"
#include "platform/core/Timer.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerDoneDelegate.h"
#include "platform/ui/ViewController.h"
#include "replay/ReplayRange.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

enum class ReplayState { awaitingRange, loadingTrack, playing, paused, suspended, finished };

// What the two replay screens share: the mode of the title, the range chooser and the custom
// range dialog with their pickers, the history request and the replay timer. The twins differ
// in a few texts and in how they report a range without a track.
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
    double time() const { return time_; }
    const std::optional<std::vector<std::shared_ptr<Car>>>& historyArr() const { return historyArr_; }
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
    const std::shared_ptr<platform::ui::Label>& playbackTimeLab() const { return playbackTimeLab_; }
    const std::shared_ptr<platform::ui::Label>& goValueLab() const { return goValueLab_; }
    const std::shared_ptr<platform::ui::Button>& btnPlay() const { return btnPlay_; }
    const std::shared_ptr<platform::ui::Button>& btnPause() const { return btnPause_; }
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
    // (Re)starts the replay timer with the period `time`; only one runs.
    void targetMethod();

    void dialogButtonTouchUpInside(platform::ui::CustomDialog& dialog, int buttonIndex) override;
    void pickerDone(platform::ui::View& picker, const std::string& result) override;
    void alertView(platform::ui::AlertView& alert, int buttonIndex) override;

protected:
    struct Twin {
        std::string rangeButtonImage;
        std::string futureDateRefusal;
        std::string dayBeforeTitleBar;
        // Only the list screen's twin asks again after a range without a track.
        bool asksAgainWithoutRecord;
    };
    explicit ReplayScreen(Twin twin);

    // Before the screen is built: where the device comes from.
    virtual void takeDevice() {}
    void setBoundsFlag(int flag) { boundsFlag_ = flag; }
    int boundsFlag() const { return boundsFlag_; }

private:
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
    // One replay step, run by the timer.
    void removeAnnotation();
    std::shared_ptr<platform::ui::Button> rangeRow(platform::ui::View& content, int index);

    Twin twin_;
    std::shared_ptr<Car> car_;
    std::string quickStrSN_;
    int boundsFlag_ = 0;
    int count_ = 0;
    double time_ = 0.8;
    std::optional<std::vector<std::shared_ptr<Car>>> historyArr_;
    std::shared_ptr<platform::Timer> timer_;
    ReplayState state_ = ReplayState::awaitingRange;
    unsigned requestGeneration_ = 0;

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
    std::shared_ptr<platform::ui::Label> playbackTimeLab_;
    std::shared_ptr<platform::ui::Label> goValueLab_;
    std::shared_ptr<platform::ui::Label> speValueLab_;
    std::shared_ptr<platform::ui::Label> stopValueLab_;
    std::shared_ptr<platform::ui::Label> milValueLab_;
    std::shared_ptr<platform::ui::Button> btnPlay_;
    std::shared_ptr<platform::ui::Button> btnPause_;
};

}  // namespace tracker
