/*
 * Replays a device's track on a map over a chosen range. The mode title picks a preset day or a
 * custom date and time span, a ticketed request fetches the points, ReplayFigures fills the
 * summary card, and a repeating timer steps count_ through the points. At each step, the moving
 * marker is drawn at the last fixed point. levelAction changes the timer's period and restarts it,
 * the slider scrubs to a point, and pause and leaving the screen park the timer by moving its fire
 * date instead of stopping it. state_ follows the screen through awaiting a range, loading,
 * playing, paused, suspended and finished, and every callback holds the screen only weakly.
 */
#include "replay/ReplayScreen.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "service/form/GpsApiClient.h"
#include "service/records/CarFix.h"
#include "shared/HeadingSector.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::TextAlignment;
using platform::ui::View;

constexpr const char* kLoadingGif = "努力加载小动画@2x.gif";
constexpr const char* kNetworkFailure = "网络通讯异常";
constexpr const char* kLoadingValue = "加载中...";
constexpr const char* kFinished = "回放完毕";
constexpr const char* kPauseImage = "history_pause.png";
constexpr const char* kCustomAnnotation = "customAnnotation";
constexpr const char* kStopPin = "stopPin";
// Subtracted from the screen height so the map ends above the navigation area.
constexpr double kNavigationArea = 64;
// The period after each level, by the tag of the level shown before the tap.
constexpr float kNextPeriod[] = {0.5F, 0.2F, 0.1F, 0.01F, 0.8F};

// One row of the range dialog: the tag btnClick dispatches on, its icon and its caption.
struct RangeRow {
    int tag;
    const char* icon;
    const char* text;
};
// The order matters: rangeRow places row i at y = 60 + 50·i, so the row at index 2 sits at y 160.
constexpr RangeRow kRangeRows[] = {{ReplayScreen::kTodayRow, "todayImg.png", "今日回放"},
                                   {ReplayScreen::kYesterdayRow, "yesterdayImg.png", "昨日回放"},
                                   {ReplayScreen::kDayBeforeRow, "thedaybeforeImg.png", "前日回放"},
                                   {ReplayScreen::kCustomRow, "cystomImg.png", "自定义回放"}};

// How far the markers' pictures reach around their points, each way.
platform::ui::EdgeInsets markerReach(const platform::map::MapView& map) {
    // For each marker, half its picture's size less or plus its centre offset is how far the
    // picture sticks out past the point. A view 30 high with offset y 2 reaches 13 up and 17 down.
    // The widest reach on each side is kept.
    platform::ui::EdgeInsets reach;
    for (const auto& annotation : map.annotations()) {
        const auto view = map.viewForAnnotation(*annotation);
        if (!view) continue;
        const auto size = view->frame().size();
        const auto offset = view->centerOffset();
        reach.top = std::max(reach.top, size.height / 2 - offset.y);
        reach.bottom = std::max(reach.bottom, size.height / 2 + offset.y);
        reach.left = std::max(reach.left, size.width / 2 - offset.x);
        reach.right = std::max(reach.right, size.width / 2 + offset.x);
    }
    return reach;
}

// Five picker columns: start hour, start minute, an empty separator, end hour and end minute.
// Numbers are padded to two digits, so 7 shows as "07" and 12 as "12".
std::vector<std::vector<std::string>> spanColumns() {
    const auto numbers = [](int count) {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.push_back(std::string(i < 10 ? "0" : "").append(std::to_string(i)));
        return texts;
    };
    return {numbers(24), numbers(60), {""}, numbers(24), numbers(60)};
}

// The 240-wide title shared by both dialogs, matching their content width. dialogLine draws the
// separator just below its 44-point height.
std::shared_ptr<Label> dialogTitle(const std::string& text) {
    auto title = std::make_shared<Label>(Rect{0, 0, 240, 44}, text);
    title->setTextAlignment(TextAlignment::Center);
    title->setTextColor(Color::black());
    title->setFont(Font::system(22));
    title->setBackgroundColor(Color::white());
    return title;
}

std::shared_ptr<View> dialogLine() {
    auto line = std::make_shared<View>(Rect{0, 45, 240, 0.75});
    line->setBackgroundColor(Color::rgb255(244, 244, 244));
    return line;
}

}  // namespace

// twin_ holds what differs between the plain and lurk screens: images, texts and the lurks flag.
ReplayScreen::ReplayScreen(Twin twin) : twin_(std::move(twin)) {}

ReplayScreen::~ReplayScreen() {
    // The timer must not outlive its screen's track.
    if (timer_) timer_->invalidate();
}

// Returns the shown title only when the title view is a Label, and an empty string otherwise.
std::string ReplayScreen::titleBarText() const {
    auto label = std::dynamic_pointer_cast<Label>(const_cast<ReplayScreen*>(this)->navigationItem().titleView());
    return label ? label->text() : std::string();
}

// The order here matters. takeDevice must set car_ before followDevice and quickStrSN_ read it.
// view2_ must exist before infoBarViewShow builds the bars into it. The bars must exist before
// followDevice and startMode write to their labels.
void ReplayScreen::viewDidLoad() {
    takeDevice();
    view()->setBackgroundColor(Color::white());
    navigationItem().setTitleView(AppHelper::setTitleView("历史回放"));
    if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    count_ = 0;
    // The default period in seconds; no timer runs until targetMethod starts one.
    time_ = 0.8;

    auto rangeButton = std::make_shared<Button>(Rect{0, 0, 24, 24});
    rangeButton->setBackgroundImage(twin_.rangeButtonImage);
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    rangeButton->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->getPlaybackTime();
    });
    navigationItem().setRightBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(rangeButton));

    const auto screen = platform::ui::screen().size;
    mapView_ = std::make_shared<platform::map::MapView>(Rect{0, 0, screen.width, screen.height - kNavigationArea});
    view()->addSubview(mapView_);

    // A clear full-screen overlay holding the info card view2_. finish and scrubbing to the last
    // point show it, and tapping it hides it again.
    view1_ = std::make_shared<View>(Rect{0, 0, screen.width, screen.height});
    view1_->setBackgroundColor(Color::clear());
    view1_->setHidden(true);
    view1_->addGestureRecognizer(std::make_shared<platform::ui::GestureRecognizer>(
        platform::ui::GestureRecognizer::Kind::Tap, [weak](platform::ui::GestureRecognizer&) {
            if (auto me = weak.lock()) me->tap();
        }));
    view()->addSubview(view1_);
    view2_ = std::make_shared<View>(Rect{(screen.width - 240) / 2, screen.height / 2 - 50 - 65, 240, 130});
    view2_->setBackgroundColor(Color::pattern("history_info_bg.png"));
    view1_->addSubview(view2_);
    infoBarViewShow();
    followDevice();

    // The serial number every track request of this screen is sent with.
    quickStrSN_ = car_ ? car_->get(Car::sn).value_or(std::string()) : std::string();
    platform::ui::GifHud::setGifWithImageName(kLoadingGif);
    // Each path out of startMode takes this HUD down: answered, noRecord, failed, a tap on either
    // button of the custom dialog, or the fall-through below.
    platform::ui::GifHud::showWithOverlay();
    startMode();
}

// The mode comes from the title the opener set. A title that names no mode opens the range dialog
// instead, with no request made.
void ReplayScreen::startMode() {
    const std::string mode = title().value_or(std::string());
    if (mode == "今日回放") return requestPreset(0);
    if (mode == "昨天回放") return requestPreset(1);
    if (mode == "前天回放") return requestPreset(2);
    if (mode == "自定义回放") return openCustomRange();
    getPlaybackTime();
    platform::ui::GifHud::dismiss();
}

// A timer that is still valid fires at once and counts as playing, even if it was paused before
// the screen went away; showRunning clears isPause_ to match. The map delegate is set only while
// the screen is visible.
void ReplayScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    mapView_->viewWillAppear();
    mapView_->setDelegate(weakSelf<platform::map::MapViewDelegate>());
    if (timer_ && timer_->isValid()) {
        timer_->setFireDate(platform::Timer::distantPast());
        showRunning();
        state_ = ReplayState::playing;
    }
}

// The timer is parked, not invalidated, so the track and count_ survive the absence. Only playing
// or paused become suspended.
void ReplayScreen::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    mapView_->viewWillDisappear();
    mapView_->setDelegate({});
    if (timer_) timer_->setFireDate(platform::Timer::distantFuture());
    if (state_ == ReplayState::playing || state_ == ReplayState::paused) state_ = ReplayState::suspended;
}

// Wired to btnPause, which finish shows in place of play. It clears the old track and asks for the
// current mode's range again.
void ReplayScreen::getReset() {
    beginChoice();
    const std::string mode = title().value_or(std::string());
    if (mode == "今日回放") requestPreset(0);
    else if (mode == "昨天回放") requestPreset(1);
    else if (mode == "前天回放") requestPreset(2);
    else if (mode == "自定义回放") openCustomRange();
    showPlayButton();
}

// Called only once a track has been requested: beginChoice checks historyArr_ first, since this
// dereferences it. It also empties the per-point vectors that are derived from the track.
void ReplayScreen::clearTrack() {
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->removeOverlays(mapView_->overlays());
    point3Annotation_.reset();
    lineOne_.reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
    historyArr_->clear();
    sumArrs_.clear();
    shownFix_.clear();
    for (const auto& label : {bars_.goValueLab, bars_.speValueLab, bars_.stopValueLab, bars_.milValueLab}) {
        label->setText(kLoadingValue);
    }
}

// Kept in alertViewPlay_ so choosePreset, chooseCustom and noRecord can close it. Its single
// button is index 0, which dialogButtonTouchUpInside treats as cancel.
void ReplayScreen::getPlaybackTime() {
    alertViewPlay_ = platform::ui::CustomDialog::create();
    alertViewPlay_->setButtonTitles({"取  消"});
    alertViewPlay_->setContainerView(customPlaybackView());
    alertViewPlay_->setDelegate(weakSelf<platform::ui::CustomDialogDelegate>());
    alertViewPlay_->show();
}

// An inner view inset by 0.7 on a faint white box draws a thin border. The button covers the whole
// 200×40 box and carries the row's tag. Row 0's icon sits 2 points higher, and the custom row's
// longer caption gets 90 points instead of 80.
std::shared_ptr<Button> ReplayScreen::rangeRow(View& content, int index) {
    const RangeRow& row = kRangeRows[index];
    const double y = 60 + 50.0 * index;
    auto box = std::make_shared<View>(Rect{20, y, 200, 40});
    box->setBackgroundColor(Color::white(0.8));
    box->setCornerRadius(5);
    auto inner = std::make_shared<View>(Rect{0.7, 0.7, 198.6, 38.6});
    inner->setBackgroundColor(Color::white());
    inner->setCornerRadius(5);
    box->addSubview(inner);
    inner->addSubview(std::make_shared<platform::ui::ImageView>(Rect{20, index == 0 ? 5.0 : 7.0, 25, 25}, row.icon));
    auto label = std::make_shared<Label>(Rect{75, 10, index == 3 ? 90.0 : 80.0, 20}, row.text);
    label->setTextColor(Color::gray());
    label->setFont(Font::system(18));
    label->setBackgroundColor(Color::clear());
    inner->addSubview(label);
    auto button = std::make_shared<Button>(Rect{0, 0, 200, 40});
    button->setTag(row.tag);
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    button->addTarget(ControlEvent::TouchUpInside, [weak, tag = row.tag](platform::ui::Control&) {
        if (auto me = weak.lock()) me->btnClick(tag);
    });
    box->addSubview(button);
    content.addSubview(box);
    return button;
}

std::shared_ptr<View> ReplayScreen::customPlaybackView() {
    auto content = std::make_shared<View>(Rect{0, 0, 240, 265});
    content->setBackgroundColor(Color::white());
    content->addSubview(dialogTitle("回放时间"));
    content->addSubview(dialogLine());
    for (int index = 0; index < 4; ++index) rangeRow(*content, index);
    return content;
}

// The date and time dialog. It reopens with the last choices, since selectDateStr_ and
// showTimeStr_ persist; without them it shows today and kTimeStr. dateBtn_ and timeBtn_ are kept
// so pickerDone can retitle them.
std::shared_ptr<View> ReplayScreen::customPlaybackView1() {
    auto content = std::make_shared<View>(Rect{0, 0, 240, 200});
    content->setBackgroundColor(Color::white());
    content->addSubview(dialogTitle("选择日期和时间"));
    content->addSubview(dialogLine());
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    const auto row = [&](double y, const char* caption, int tag) {
        auto label = std::make_shared<Label>(Rect{30, y, 50, 30}, caption);
        label->setFont(Font::system(17));
        label->setTextAlignment(TextAlignment::Center);
        label->setBackgroundColor(Color::clear());
        content->addSubview(label);
        auto button = std::make_shared<Button>(Rect{90, y, 120, 30});
        button->setTag(tag);
        button->setBackgroundColor(Color::clear());
        button->setCornerRadius(5);
        button->setBorderWidth(0.7);
        button->setBorderColor(Color::white(0.8));
        button->setTitleColor(Color::black());
        button->addTarget(ControlEvent::TouchUpInside, [weak, tag](platform::ui::Control&) {
            if (auto me = weak.lock()) me->btnClick(tag);
        });
        content->addSubview(button);
        return button;
    };
    dateBtn_ = row(70, "日期:", kDateButton);
    timeBtn_ = row(130, "时间:", kTimeButton);
    std::string date = selectDateStr_;
    if (date.empty()) date = ReplayRange::clockToday().value_or(std::string());
    dateBtn_->setTitle(date);
    timeBtn_->setTitle(showTimeStr_.empty() ? std::string(kTimeStr) : showTimeStr_);
    return content;
}

void ReplayScreen::btnClick(int tag) {
    switch (tag) {
        case kTodayRow:
        case kYesterdayRow:
        case kDayBeforeRow: return choosePreset(tag);
        case kCustomRow: return chooseCustom();
        case kDateButton: {
            // isBtnYESorNO_ tells pickerDone which picker the result comes from.
            isBtnYESorNO_ = true;
            auto picker = std::make_shared<platform::ui::DatePicker>();
            picker->setDatePickerMode(platform::ui::DatePicker::Mode::Date);
            // The day number splits into year, month and day by /10000, /100 % 100 and % 100. A
            // zero is taken as unreadable and leaves the picker's default date.
            if (auto today = ReplayRange::clockToday(); today && ReplayRange::dayNumber(*today) != 0) {
                const long day = ReplayRange::dayNumber(*today);
                picker->setDateFields({static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100),
                                       static_cast<int>(day % 100)});
            }
            picker->setDoneDelegate(weakSelf<platform::ui::PickerDoneDelegate>());
            return showPicker(picker);
        }
        case kTimeButton: {
            isBtnYESorNO_ = false;
            auto picker = std::make_shared<platform::ui::PickerView>();
            picker->setColumns(spanColumns());
            picker->setDoneDelegate(weakSelf<platform::ui::PickerDoneDelegate>());
            return showPicker(picker);
        }
        default: return;
    }
}

// Any picker already on screen is removed first, so only one is shown at a time.
void ReplayScreen::showPicker(std::shared_ptr<View> picker) {
    removePicker();
    pickview_ = std::move(picker);
    if (auto list = std::dynamic_pointer_cast<platform::ui::PickerView>(pickview_)) list->show();
    if (auto date = std::dynamic_pointer_cast<platform::ui::DatePicker>(pickview_)) date->show();
}

void ReplayScreen::removePicker() {
    if (pickview_) pickview_->removeFromSuperview();
}

// title() is the mode key that startMode and getReset compare against, while titleBar is only what
// the bar displays. The two differ for the day-before mode on a twin that says so.
void ReplayScreen::setModeTitle(const std::string& title, const std::string& titleBar) {
    setTitle(title);
    navigationItem().setTitleView(AppHelper::setTitleView(titleBar));
}

// Clears only once a track has been requested, since clearTrack needs historyArr_ to hold a value.
void ReplayScreen::beginChoice() {
    platform::ui::GifHud::showWithOverlay();
    if (historyArr_) clearTrack();
}

void ReplayScreen::showPlayButton() {
    bars_.btnPause->setHidden(true);
    bars_.btnPlay->setHidden(false);
}

void ReplayScreen::choosePreset(int row) {
    beginChoice();
    if (alertViewPlay_) alertViewPlay_->close();
    static constexpr const char* kTitles[] = {"今日回放", "昨天回放", "前天回放"};
    // The preset tags must run consecutively from kTodayRow, so daysBack is 0, 1 or 2 and indexes
    // kTitles.
    const int daysBack = row - kTodayRow;
    const std::string title = kTitles[daysBack];
    setModeTitle(title, daysBack == 2 ? twin_.dayBeforeTitleBar : title);
    // Reset so the new track plays from its first point.
    count_ = 0;
    requestPreset(daysBack);
    view1_->setHidden(true);
    showPlayButton();
}

void ReplayScreen::chooseCustom() {
    beginChoice();
    setModeTitle("自定义回放", "自定义回放");
    count_ = 0;
    if (alertViewPlay_) alertViewPlay_->close();
    openCustomRange();
    view1_->setHidden(true);
    showPlayButton();
}

void ReplayScreen::requestPreset(int daysBack) {
    // The day is counted back from the device's own nowtime rather than the phone's clock; no date
    // means failed().
    const std::string nowtime = car_ ? car_->get(Car::nowtime).value_or(std::string()) : std::string();
    auto date = ReplayRange::presetDate(nowtime, daysBack);
    if (!date) return failed();
    // The second argument tells wholeDay whether the range is today.
    requestRange(ReplayRange::wholeDay(*date, daysBack == 0));
}

void ReplayScreen::requestRange(const ReplayRange& range) {
    bars_.playbackTimeLab->setText(range.label);
    getDataServer(quickStrSN_, range.timestart, range.timeend);
}

// state_ stays awaitingRange until the confirm button sends a request. This dialog is not stored
// in alertViewPlay_.
void ReplayScreen::openCustomRange() {
    state_ = ReplayState::awaitingRange;
    auto dialog = platform::ui::CustomDialog::create();
    dialog->setButtonTitles({"取消", "确定"});
    dialog->setContainerView(customPlaybackView1());
    dialog->setDelegate(weakSelf<platform::ui::CustomDialogDelegate>());
    dialog->show();
}

void ReplayScreen::pickerDone(View& picker, const std::string& result) {
    if (isBtnYESorNO_) {
        // Keeps the date part, the first ten characters. A date after today is refused, and the
        // picker stays open because the return skips its removal.
        const std::string picked = result.substr(0, 10);
        const long today = ReplayRange::dayNumber(ReplayRange::clockToday().value_or(std::string()));
        if (today < ReplayRange::dayNumber(picked)) {
            platform::ui::Banner::showError(twin_.futureDateRefusal);
            return;
        }
        selectDateStr_ = picked;
        dateBtn_->setTitle(selectDateStr_);
    } else {
        // A span over 24 hours or one that starts after it ends is refused, leaving the picker
        // open for correction.
        switch (ReplayRange::checkSpan(result)) {
            case ReplayRange::SpanCheck::over24Hours: platform::ui::Banner::showError("时间不能超过24小时"); return;
            case ReplayRange::SpanCheck::startAfterEnd:
                platform::ui::Banner::showError("开始时间必须小于结束时间");
                return;
            case ReplayRange::SpanCheck::passes: break;
        }
        showTimeStr_ = ReplayRange::spanText(result);
        timeBtn_->setTitle(showTimeStr_);
    }
    picker.removeFromSuperview();
}

// Shared by both dialogs. Button 0 is cancel in each and drops the HUD; button 1 exists only on
// the date and time dialog.
void ReplayScreen::dialogButtonTouchUpInside(platform::ui::CustomDialog&, int buttonIndex) {
    if (buttonIndex != 0 && buttonIndex != 1) return;
    // Either button closes the dialog: a picker opened from it goes too.
    removePicker();
    if (buttonIndex == 0) {
        platform::ui::GifHud::dismiss();
        return;
    }
    // An untouched dialog requests today with kTimeStr. If today cannot be read, the request is
    // not made.
    if (selectDateStr_.empty()) {
        auto today = ReplayRange::clockToday();
        if (!today) return failed();
        selectDateStr_ = *today;
    }
    if (showTimeStr_.empty()) showTimeStr_ = kTimeStr;
    requestRange(ReplayRange::custom(selectDateStr_, showTimeStr_));
}

void ReplayScreen::alertView(platform::ui::AlertView& alert, int buttonIndex) {
    // The "choose again" button of the no-record alert goes back to the range dialog.
    if (alert.tag() == kNoRecordAlert && buttonIndex == 0) getPlaybackTime();
}

void ReplayScreen::getDataServer(const std::string& sn, const std::string& start, const std::string& end) {
    // The track is reset to empty, not left unset, so a later beginChoice clears it.
    historyArr_.emplace();
    state_ = ReplayState::loadingTrack;
    // Both callbacks drop their answer unless this ticket is still the latest one issued.
    const auto ticket = trackRequests_.next();
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    GpsApiClient::requestMethod(
        "selReplayB",
        {{"sn", sn}, {"timestart", start}, {"timeend", end}, {"jm", GpsApiClient::jmWithFields({sn})}},
        [weak, ticket](GpsEnvelope envelope) {
            auto me = weak.lock();
            // A newer range has been asked for meanwhile: this answer is no longer wanted.
            if (!me || !me->trackRequests_.isLatest(ticket)) return;
            me->answered(envelope);
        },
        [weak, ticket](platform::net::Error) {
            auto me = weak.lock();
            if (!me || !me->trackRequests_.isLatest(ticket)) return;
            me->failed();
        });
}

void ReplayScreen::answered(const GpsEnvelope& envelope) {
    const std::string result = envelope.result().value_or(std::string());
    // Result "1" with items is a track. Since items is not empty, size − 1 on the slider's maximum
    // cannot wrap. A "1" with no items or a "0" means no record, and anything else counts as a
    // failure, with "500" logged first.
    if (result == "1" && !envelope.items().empty()) {
        auto& track = *historyArr_;
        track.reserve(envelope.items().size());
        for (const auto& item : envelope.items()) track.push_back(Car::withItem(item, Car::Answer::history));
        // A shorter track than the last one starts at its first point.
        if (count_ >= static_cast<int>(track.size())) count_ = 0;
        bars_.slider->setMinimumValue(0);
        bars_.slider->setMaximumValue(static_cast<double>(track.size() - 1));
        infoBarValueShow(track);
        centerMap(track);
        // A single point is drawn without a timer: nothing plays until a speed level is tapped.
        if (!timer_) state_ = ReplayState::finished;
        platform::ui::GifHud::dismiss();
        return;
    }
    if (result == "1" || result == "0") return noRecord();
    if (result == "500") platform::log("接口问题咩咩咩～～～");
    failed();
}

// The plain screen shows an alert whose button leads back to the range dialog through alertView;
// the lurk screen only shows a banner.
void ReplayScreen::noRecord() {
    state_ = ReplayState::awaitingRange;
    if (alertViewPlay_) alertViewPlay_->close();
    if (!twin_.lurks) {
        auto alert = platform::ui::AlertView::create("无" + title().value_or(std::string()) + "记录", std::nullopt,
                                                     weakSelf<platform::ui::AlertViewDelegate>(), "重新选择时间");
        alert->setTag(kNoRecordAlert);
        alert->show();
    } else {
        platform::ui::Banner::showInfo("无记录");
    }
    platform::ui::GifHud::dismiss();
}

void ReplayScreen::failed() {
    state_ = ReplayState::awaitingRange;
    platform::ui::Banner::showError(kNetworkFailure);
    platform::ui::GifHud::dismiss();
}

// Replaces any running timer with a repeating one of period time_ seconds. An empty track gets no
// timer. The plain screen waits one period before its first step.
void ReplayScreen::targetMethod() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!historyArr_ || historyArr_->empty()) return;
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    timer_ = platform::mainLoop().scheduleTimer(
        std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(static_cast<double>(time_))),
        true, [weak] {
            if (auto me = weak.lock()) me->removeAnnotation();
        });
    state_ = ReplayState::playing;
    showRunning();
    // The lurk screen shows its first point without waiting a period.
    if (twin_.lurks) removeAnnotation();
}

void ReplayScreen::showRunning() {
    isPause_ = false;
    bars_.btnPlay->setBackgroundImage(kPauseImage);
}

// One timer step: remove the last moving marker, show point count_, move the slider there, then
// advance. With 3 points, the steps show 0, 1 and 2, and after the third count_ reaches 3, so
// finish runs and sets it back to 0.
void ReplayScreen::removeAnnotation() {
    if (point3Annotation_) mapView_->removeAnnotation(point3Annotation_);
    point3Annotation_.reset();
    if (!historyArr_ || historyArr_->empty()) return;
    const auto n = static_cast<int>(historyArr_->size());
    // A count left beyond a shorter track starts it from the first point.
    if (count_ >= n || count_ < 0) count_ = 0;
    showPoint((*historyArr_)[static_cast<std::size_t>(count_)], false);
    bars_.slider->setValue(count_);
    if (++count_ == n) finish();
}

// scrubbed drops the "地址: " and "时速: " prefixes on the lurk screen. The marker is drawn at count_,
// so callers pass the point at count_.
void ReplayScreen::showPoint(const Car& point, bool scrubbed) {
    bars_.timeLab->setText(point.get(Car::gpstime).value_or(std::string()));
    const std::string speed = point.get(Car::spe).value_or(std::string()) + "km/h";
    if (twin_.lurks) {
        const std::string address = point.get(Car::address).value_or(std::string());
        if (!QNBUTL::trim(address).empty()) {
            bars_.speedLab->setText(scrubbed ? address : "地址: " + address);
        } else {
            bars_.speedLab->setText(scrubbed ? speed : "时速: " + speed);
        }
    } else {
        bars_.speedLab->setText(speed);
        showRunningMileage();
    }
    drawMovingMarker(static_cast<std::size_t>(count_));
}

// Empty on the lurk screen, so nothing shows. At the last point the summary card's own mileage
// text is shown, so the running figure ends exactly on it.
void ReplayScreen::showRunningMileage() {
    const auto k = static_cast<std::size_t>(count_);
    if (k >= sumArrs_.size()) return;
    if (k + 1 == sumArrs_.size()) {
        bars_.milLab->setText(tMileageStr_);
    } else {
        bars_.milLab->setText(ReplayFigures::kilometresTwoDecimals(sumArrs_[k]) + "公里");
    }
}

// Swaps play for the reset button, which is wired to getReset. The overlay card stays hidden when
// isLurk_ is set.
void ReplayScreen::finish() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (twin_.lurks) {
        platform::ui::Banner::showInfo(kFinished);
    } else {
        QNBUTL::alert(kFinished);
    }
    count_ = 0;
    bars_.btnPlay->setHidden(true);
    bars_.btnPause->setHidden(false);
    if (!isLurk_) view1_->setHidden(false);
    state_ = ReplayState::finished;
}

void ReplayScreen::levelAction(int tag) {
    // The tag less the first level's tag gives the level index, and a tag outside the buttons is
    // ignored. The new period is taken by the level being tapped. Then only the next level's
    // button is shown, wrapping from the last back to 0. count_ is kept, so playback goes on from
    // the current point.
    const int level = tag - ReplayBars::kFirstLevelTag;
    if (level < 0 || level >= static_cast<int>(bars_.btnlevel.size())) return;
    if (timer_) timer_->invalidate();
    time_ = kNextPeriod[level];
    const auto next = static_cast<std::size_t>(level + 1) % bars_.btnlevel.size();
    for (std::size_t i = 0; i < bars_.btnlevel.size(); ++i) bars_.btnlevel[i]->setHidden(i != next);
    targetMethod();
}

void ReplayScreen::getPlayOrPause() {
    // Pausing and resuming move the fire date instead of stopping the timer. The icon flips even
    // with no timer, but state_ changes only while one runs.
    const bool running = timer_ && timer_->isValid();
    if (isPause_) {
        if (running) timer_->setFireDate(platform::Timer::distantPast());
        bars_.btnPlay->setBackgroundImage(kPauseImage);
    } else {
        if (running) timer_->setFireDate(platform::Timer::distantFuture());
        bars_.btnPlay->setBackgroundImage(twin_.lurks ? "histroy_play.png" : "history_play.png");
    }
    isPause_ = !isPause_;
    if (running) state_ = isPause_ ? ReplayState::paused : ReplayState::playing;
}

void ReplayScreen::getValueChanged() {
    if (point3Annotation_) mapView_->removeAnnotation(point3Annotation_);
    point3Annotation_.reset();
    // The slider value is truncated to an index, so 4.7 shows point 4. count_ is not advanced
    // here, so a running timer's next step shows this point again and then continues from it.
    count_ = static_cast<int>(bars_.slider->value());
    if (!historyArr_ || historyArr_->empty()) return;
    const auto n = static_cast<int>(historyArr_->size());
    if (count_ >= n || count_ < 0) count_ = 0;
    showPoint((*historyArr_)[static_cast<std::size_t>(count_)], true);
    const bool last = count_ == n - 1;
    // The lurk screen swaps play for reset while scrubbing. The plain screen shows the overlay
    // card only at the last point.
    if (twin_.lurks) {
        bars_.btnPlay->setHidden(true);
        bars_.btnPause->setHidden(false);
        if (last && !isLurk_) view1_->setHidden(false);
    } else {
        view1_->setHidden(!last);
    }
}

void ReplayScreen::tap() { view1_->setHidden(true); }

// Follows the shared record for this serial number. Each change it reports is written back into
// car_ and refreshes the name label.
void ReplayScreen::followDevice() {
    if (!car_) return;
    device_ = SharedRecords::device(car_->get(Car::sn).value_or(std::string()));
    device_->hold(*car_);
    bars_.nameLab->setText(deviceName());
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    deviceWatch_ = device_->watch([weak] {
        auto me = weak.lock();
        if (!me) return;
        me->device_->writeInto(*me->car_);
        me->bars_.nameLab->setText(me->deviceName());
    });
}

std::string ReplayScreen::deviceName() const {
    return car_ ? car_->get(Car::tName).value_or(std::string()) : std::string();
}

void ReplayScreen::infoBarViewShow() {
    ReplayBars::Options options;
    options.lurkScreen = twin_.lurks;
    options.boundsFlag = boundsFlag_;
    options.deviceName = deviceName();
    bars_ = ReplayBars::build(*view(), *view2_, options);
    std::weak_ptr<ReplayScreen> weak = weakSelf<ReplayScreen>();
    bars_.slider->addTarget(ControlEvent::ValueChanged, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->getValueChanged();
    });
    bars_.btnPlay->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->getPlayOrPause();
    });
    bars_.btnPause->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->getReset();
    });
    // All the level buttons share one handler, which tells them apart by their tags.
    for (const auto& level : bars_.btnlevel) {
        level->addTarget(ControlEvent::TouchDown, [weak](platform::ui::Control& sender) {
            if (auto me = weak.lock()) me->levelAction(sender.tag());
        });
    }
}

void ReplayScreen::infoBarValueShow(const Track& track) {
    const auto rules = twin_.lurks ? ReplayFigures::Rules::lurk : ReplayFigures::Rules::list;
    auto figures = ReplayFigures::of(track, rules);
    bars_.speValueLab->setText(figures.maxSpeedText);
    bars_.milValueLab->setText(figures.mileageText);
    bars_.goValueLab->setText(figures.drivingTimeText);
    bars_.stopValueLab->setText(figures.stopTimeText);
    // The running mileage and its final text are kept only under list rules. lastFix is kept on
    // both screens for the moving marker.
    if (!twin_.lurks) {
        tMileageStr_ = figures.mileageText;
        sumArrs_ = std::move(figures.runningHundredths);
    }
    shownFix_ = std::move(figures.lastFix);
}

std::string ReplayScreen::judgeImage(long long degrees) {
    std::string name = "history_";
    // Lowercases the sector's letters into an image name; a sector of "NE" gives "history_ne.png".
    for (char letter : HeadingSector::sector(degrees)) name += static_cast<char>(letter - 'A' + 'a');
    return name + ".png";
}

// viewForAnnotation picks the marker's picture from its subtitle; for the moving marker, the title
// is the image name.
std::shared_ptr<CustomPointAnnotation> ReplayScreen::addMarker(platform::Coordinate at, std::optional<std::string> title,
                                                               std::string subtitle, std::int64_t tag) {
    auto marker = std::make_shared<CustomPointAnnotation>();
    marker->setCoordinate(at);
    marker->setTitle(std::move(title));
    marker->setSubtitle(std::move(subtitle));
    marker->setTag(tag);
    mapView_->addAnnotation(marker);
    return marker;
}

void ReplayScreen::drawMovingMarker(std::size_t index) {
    // The marker stands at the last fixed point at or before index but faces that point's own
    // heading. Before the first fix (−1), or when the fix cannot be read, nothing is drawn.
    if (!historyArr_ || index >= shownFix_.size() || shownFix_[index] < 0) return;
    const auto fix = CarFix::of((*historyArr_)[static_cast<std::size_t>(shownFix_[index])]);
    if (!fix) return;
    point3Annotation_ = addMarker(*fix, judgeImage((*historyArr_)[index].integer(Car::dir)), "运动");
}

void ReplayScreen::finishDrawing(const TrackRegion& region, const std::vector<platform::Coordinate>& vertices) {
    // The track fits where the bars leave the map in sight, with its markers' pictures whole.
    if (auto shown = region.region()) {
        const auto cover = bars_.coverOf(mapView_->frame());
        const auto reach = markerReach(*mapView_);
        mapView_->setRegion(*shown,
                            {cover.top + reach.top, cover.left + reach.left, cover.bottom + reach.bottom,
                             cover.right + reach.right},
                            true);
    }
    // Kept in lineOne_ so clearTrack can drop it.
    lineOne_ = platform::map::Polyline::withCoordinates(vertices);
    mapView_->addOverlay(lineOne_);
}

std::shared_ptr<platform::map::AnnotationView> ReplayScreen::viewForAnnotation(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) {
    using platform::map::PinAnnotationView;
    // Only CustomPointAnnotation is drawn with a picture; any other annotation is taken as a stop
    // pin.
    auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(annotation);
    if (!marker) {
        // A stop pin: the standard pin, whose callout shows the stop.
        auto pin = map.dequeueReusableAnnotationView(kStopPin);
        if (!pin) pin = std::make_shared<PinAnnotationView>(annotation, kStopPin);
        pin->setCanShowCallout(true);
        return pin;
    }
    // The moving marker comes back at every step: its view is taken back rather than made anew.
    auto view = map.dequeueReusableAnnotationView(kCustomAnnotation);
    if (!view) view = std::make_shared<PinAnnotationView>(annotation, kCustomAnnotation);
    // A reused view may still carry the previous marker's picture and offset, so both are reset
    // first. A subtitle not matched below, or "GPS" on the plain screen, leaves no picture.
    view->setImageNamed(std::nullopt);
    view->setCenterOffset({0, 0});
    const std::string subtitle = marker->subtitle().value_or(std::string());
    const std::optional<std::string> title = marker->title();
    const auto show = [&](const std::optional<std::string>& image) {
        view->setImageNamed(image);
        view->setCenterOffset({0, 2});
    };
    if (subtitle == "起点") show("point1.png");
    else if (subtitle == "终点") show("point2.png");
    else if (subtitle == "运动") show(title);
    else if (subtitle == "LBS") show(twin_.lurks ? std::optional<std::string>(title.value_or("") + "-2.png") : "70-lbs.png");
    else if (subtitle == "GPS" && twin_.lurks) view->setImageNamed(title);
    view->setCanShowCallout(false);
    return view;
}

std::shared_ptr<platform::map::OverlayView> ReplayScreen::viewForOverlay(
    platform::map::MapView&, const std::shared_ptr<platform::map::Overlay>& overlay) {
    if (!std::dynamic_pointer_cast<platform::map::Polyline>(overlay)) return nullptr;
    auto view = std::make_shared<platform::map::OverlayView>(overlay);
    view->setStrokeColor(Color::rgb255(31, 207, 31, 0.9));
    view->setLineWidth(3);
    return view;
}

}  // namespace tracker
