/*
 * Drives both replay screens, HistoryVC and GT03DHistoryMapVC, through the ReplayScreen interface.
 * It covers the first state a title selects, the date range sent to selReplayB, how each answer or
 * failure is shown, refused picks, and the playback timer across hiding, reloading and release. It
 * also covers stale answers, the novbtn notification and the device name in the info bar. Most
 * tables run once per twin on one shared navigation stack. Between rows they close dialogs, fail
 * every pending request and pop to root, so no row sees another's leftovers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "shared/SharedRecords.h"
#include "ReplayScreenFixture.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

// twins() pairs each screen class with a factory; the lurk one is opened with a ZE03Dudiz device,
// so one table runs unchanged on both.
class ReplayScreenTest : public ReplayScreenFixture {
protected:
    // Both twins behind one interface, for the tables below.
    struct TwinCase {
        const char* name;
        std::function<std::shared_ptr<ReplayScreen>(ReplayScreenTest&, const std::string&)> open;
    };
    static std::vector<TwinCase> twins() {
        return {{"HistoryVC", [](ReplayScreenTest& t, const std::string& title) -> std::shared_ptr<ReplayScreen> {
                     return t.openReplay<HistoryVC>(title);
                 }},
                {"GT03DHistoryMapVC", [](ReplayScreenTest& t, const std::string& title) -> std::shared_ptr<ReplayScreen> {
                     return t.openReplay<GT03DHistoryMapVC>(title, device("ZE03Dudiz"));
                 }}};
    }

    void pickDate(ReplayScreen& screen, platform::ui::DateFields day) {
        // The pick is only offered; the screen may refuse the day, in which case the picker stays
        // up and nothing is stored.
        screen.btnClick(ReplayScreen::kDateButton);
        auto picker = std::dynamic_pointer_cast<platform::ui::DatePicker>(screen.pickview());
        ASSERT_TRUE(picker);
        picker->setDateFields(day);
        picker->done();
    }
    void pickSpan(ReplayScreen& screen, std::vector<int> rows) {
        screen.btnClick(ReplayScreen::kTimeButton);
        auto picker = std::dynamic_pointer_cast<platform::ui::PickerView>(screen.pickview());
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->numberOfComponents(), 5);
        // The five-column picker is read through columns 0, 1, 3 and 4, in that order: start hour,
        // start minute, end hour, end minute. So {8, 0, 8, 0} gives 08:00-08:00. rows must hold at
        // least four entries.
        const int columns[] = {0, 1, 3, 4};
        for (int i = 0; i < 4; ++i) picker->selectRow(rows[static_cast<std::size_t>(i)], columns[i]);
        picker->done();
    }
};

TEST_F(ReplayScreenTest, TheTitleSelectsTheFirstState) {
    struct Case {
        const char* title;
        ReplayState state;
        std::vector<std::string> dialogButtons;  // empty: no dialog
        bool overlay;
        std::size_t requests;
    };
    // Named days load at once, with the overlay and one request. The custom title waits for a
    // range behind a two-button chooser and the overlay. The history title also waits, but with a
    // one-button chooser and no overlay.
    const std::vector<Case> cases{{"今日回放", ReplayState::loadingTrack, {}, true, 1},
                                  {"昨天回放", ReplayState::loadingTrack, {}, true, 1},
                                  {"前天回放", ReplayState::loadingTrack, {}, true, 1},
                                  {"自定义回放", ReplayState::awaitingRange, {"取消", "确定"}, true, 0},
                                  {"历史回放", ReplayState::awaitingRange, {"取  消"}, false, 0}};
    for (const auto& twin : twins()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(twin.name) + " " + c.title);
            // Each row opens a fresh screen on the same stack, so leftover dialogs and the overlay
            // from the previous row are cleared first.
            for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
            platform::ui::GifHud::dismiss();
            http->clearRequests();
            auto screen = twin.open(*this, c.title);
            EXPECT_EQ(screen->state(), c.state);
            // Whatever title selected the state, the title bar reads "历史回放".
            EXPECT_EQ(screen->titleBarText(), "历史回放");
            EXPECT_EQ(screen->quickStrSN(), kSn);
            EXPECT_EQ(overlayShown(), c.overlay);
            EXPECT_EQ(replayQueries().size(), c.requests);
            EXPECT_EQ(topDialog() ? topDialog()->buttonTitles() : std::vector<std::string>{}, c.dialogButtons);
            // Every still-pending request is failed here, so none of them is answered by a later
            // row.
            while (answer(failing())) {
            }
            nav->popToRootViewControllerAnimated(false);
            loop->runUntilIdle();
        }
    }
}

TEST_F(ReplayScreenTest, RangesGoOutAsTheServiceExpects) {
    auto screen = openReplay<HistoryVC>("今日回放");
    // Today goes out as whole-day bounds, URL-encoded (%2F is '/', %20 a space, %3A ':'). The keys
    // come in alphabetical order.
    const std::string today =
        "jm=" + jm(kSn) + "&sn=" + kSn + "&timeend=2015%2F03%2F01%2023%3A59%3A59&timestart=2015%2F03%2F01%2000%3A00%3A00";
    ASSERT_EQ(replayQueries(), std::vector<std::string>{today});
    // Today's label uses dashes, while yesterday's below uses slashes; both forms are pinned.
    EXPECT_EQ(screen->playbackTimeLab()->text(), "2015-03-01   00:00-23:59");

    // Cuts a query down to its timeend and timestart parts, dropping jm and sn. It relies on
    // timeend coming before timestart, as in today's query.
    const auto rangeOf = [](const std::string& query) {
        const auto end = query.find("&timestart=");
        return query.substr(query.find("timeend="), end - query.find("timeend=")) + query.substr(end);
    };
    // A row tap sends a new request at once and retitles the screen. 28 Feb is the day before 1
    // Mar, since 2015 is not a leap year.
    screen->btnClick(ReplayScreen::kYesterdayRow);
    EXPECT_EQ(rangeOf(replayQueries().back()),
              "timeend=2015%2F02%2F28%2023%3A59%3A59&timestart=2015%2F02%2F28%2000%3A00%3A00");
    EXPECT_EQ(screen->playbackTimeLab()->text(), "2015/02/28   00:00-23:59");
    EXPECT_EQ(screen->titleBarText(), "昨天回放");
    screen->btnClick(ReplayScreen::kDayBeforeRow);
    EXPECT_EQ(rangeOf(replayQueries().back()),
              "timeend=2015%2F02%2F27%2023%3A59%3A59&timestart=2015%2F02%2F27%2000%3A00%3A00");

    screen->btnClick(ReplayScreen::kCustomRow);
    EXPECT_EQ(screen->title(), "自定义回放");
    // The date and span picks only fill the chooser; nothing goes out until "确定" is pressed.
    pickDate(*screen, {2015, 3, 1});
    pickSpan(*screen, {8, 0, 8, 0});
    EXPECT_EQ(screen->timeBtn()->title(platform::ui::ControlState::Normal), "08:00-08:00");
    pressDialog("确定");
    // The end is widened to its 59th second, so the one-minute span 08:00-08:00 covers 08:00:00 to
    // 08:00:59.
    EXPECT_EQ(rangeOf(replayQueries().back()),
              "timeend=2015%2F03%2F01%2008%3A00%3A59&timestart=2015%2F03%2F01%2008%3A00%3A00");
    EXPECT_EQ(screen->playbackTimeLab()->text(), "2015-03-01   08:00-08:00");
    EXPECT_EQ(screen->quickStrSN(), kSn);
}

TEST_F(ReplayScreenTest, OutcomesOfTheRequestOnBothTwins) {
    struct Case {
        const char* name;
        support::Answer answer;
        std::string historyText;  // alert title on the list twin, else banner
        std::string lurkText;     // banner on the lurk twin
    };
    // Only result 1 with items is a track. An empty result 1 and result 0 mean "no record". Any
    // other result, a body that isn't XML, and a transport failure all show as a network error.
    // The list twin shows "no record" as an alert, the lurk twin as a banner.
    const std::vector<Case> cases{
        {"1 empty", track("1", ""), "alert 无今日回放记录", "无记录"},
        {"0", track("0", ""), "alert 无今日回放记录", "无记录"},
        {"500", track("500", ""), "网络通讯异常", "网络通讯异常"},
        {"7", track("7", ""), "网络通讯异常", "网络通讯异常"},
        {"not XML", {200, "text/xml", "<html>oops"}, "网络通讯异常", "网络通讯异常"},
        {"transport", failing(), "网络通讯异常", "网络通讯异常"},
    };
    for (const auto& twin : twins()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(twin.name) + " " + c.name);
            // The previous row's alert or banner would otherwise be read as this row's outcome.
            for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->removeFromSuperview();
            if (auto banner = platform::ui::Banner::current()) banner->hide();
            auto screen = twin.open(*this, "今日回放");
            ASSERT_TRUE(answer(c.answer));
            const std::string expected = std::string(twin.name) == "HistoryVC" ? c.historyText : c.lurkText;
            // An alert is read first and prefixed "alert ", so it can't be confused with banner
            // text.
            const std::string shown = topAlert() ? "alert " + topAlert()->title().value_or("") : bannerText();
            EXPECT_EQ(shown, expected);
            if (topAlert()) {
                EXPECT_EQ(topAlert()->tag(), ReplayScreen::kNoRecordAlert);
            }
            EXPECT_FALSE(overlayShown());
            // Every outcome lands back in awaitingRange with no points and no timer, however it
            // was shown.
            EXPECT_EQ(screen->state(), ReplayState::awaitingRange);
            EXPECT_TRUE(screen->historyArr()->empty());
            EXPECT_FALSE(screen->timer());
            nav->popToRootViewControllerAnimated(false);
            loop->runUntilIdle();
        }
    }
    // The no-record alert's button asks for a range again.
    auto screen = openReplay<HistoryVC>("今日回放");
    ASSERT_TRUE(answer(track("0", "")));
    // The first button of the no-record alert brings up the range chooser, the same dialog the
    // screen holds as alertViewPlay.
    ASSERT_TRUE(topAlert() && topAlert()->pressButtonAtIndex(0));
    loop->runUntilIdle();
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog(), screen->alertViewPlay());
}

TEST_F(ReplayScreenTest, AnAnswerKeepsItsPointsInOrderAndTheDeviceAsItWas) {
    auto screen = openReplay<GT03DHistoryMapVC>("今日回放", device("ZE03Dudiz"));
    // The first item carries every field plus an sn element; the second has only a type, and no
    // spe.
    ASSERT_TRUE(answer(track("1", point("2015/03/01 08:00:00",
                                        "<spe>30</spe><dir>90</dir><nowtime>2015/03/01 10:00:00</nowtime><mil>12.5</mil>"
                                        "<address>深圳</address><type>实时GPS</type><sn>x</sn>") +
                                      point("2015/03/01 08:00:10", "<type>潜伏基站</type>"))));
    ASSERT_EQ(screen->historyArr()->size(), 2u);
    const Car& first = screen->historyArr()->at(0);
    EXPECT_EQ(first.get(Car::latitude), "22.5");
    EXPECT_EQ(first.get(Car::longitude), "113.9");
    EXPECT_EQ(first.get(Car::address), "深圳");
    EXPECT_EQ(first.get(Car::type), "实时GPS");
    // An item's sn is not stored on the point, so the point's sn stays unset.
    EXPECT_EQ(first.get(Car::sn).value_or(""), "");
    const Car& second = screen->historyArr()->at(1);
    EXPECT_EQ(second.get(Car::gpstime), "2015/03/01 08:00:10");
    // A field that an item lacks stays unset rather than taking a default.
    EXPECT_EQ(second.get(Car::spe).value_or(""), "");
    // Parsing the points leaves the screen's own car untouched; it keeps kSn.
    EXPECT_EQ(screen->car()->get(Car::sn), kSn);
    EXPECT_EQ(screen->state(), ReplayState::playing);
    EXPECT_FALSE(overlayShown());
}

TEST_F(ReplayScreenTest, RefusedPicksAreNotKept) {
    for (const auto& twin : twins()) {
        SCOPED_TRACE(twin.name);
        auto screen = twin.open(*this, "自定义回放");
        ASSERT_EQ(screen->dateBtn()->title(platform::ui::ControlState::Normal), "2015-03-01");
        // 2 Mar is after the clock's 1 Mar, so the pick is refused with a banner whose wording
        // differs between the twins. The picker stays up, and neither selectDateStr nor the button
        // title changes.
        pickDate(*screen, {2015, 3, 2});
        EXPECT_EQ(bannerText(), std::string(twin.name) == "HistoryVC" ? "选择回放的日期不能超过几天"
                                                                      : "选择回放的日期不能超过今天");
        EXPECT_TRUE(screen->pickview()->superview());
        EXPECT_EQ(screen->selectDateStr(), "");
        EXPECT_EQ(screen->dateBtn()->title(platform::ui::ControlState::Normal), "2015-03-01");
        // A start of 09:00 after an end of 08:59 is refused. showTimeStr stays empty and the
        // button keeps the full-day default.
        pickSpan(*screen, {9, 0, 8, 59});
        EXPECT_EQ(bannerText(), "开始时间必须小于结束时间");
        EXPECT_EQ(screen->showTimeStr(), "");
        EXPECT_EQ(screen->timeBtn()->title(platform::ui::ControlState::Normal), "00:00-23:59");
        // 20 Feb is accepted, and that closes the picker.
        pickDate(*screen, {2015, 2, 20});
        EXPECT_FALSE(screen->pickview()->superview());
        http->clearRequests();
        pressDialog("确定");
        ASSERT_EQ(http->requestsTo("selReplayB").size(), 1u);
        // The accepted day goes out from midnight even though the span pick was refused.
        EXPECT_NE(replayQueries()[0].find("timestart=2015%2F02%2F20%2000%3A00%3A00"), std::string::npos);
        while (answer(failing())) {
        }
        nav->popToRootViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

TEST_F(ReplayScreenTest, WithoutAClockOrADayNothingIsSentAndTheFailureShows) {
    // An empty clock leaves today unknown: the date button has no title, and any picked day is
    // refused because there is nothing to compare it with.
    clockAt("");
    auto screen = openReplay<HistoryVC>("自定义回放");
    EXPECT_EQ(screen->dateBtn()->title(platform::ui::ControlState::Normal).value_or(""), "");
    pickDate(*screen, {2015, 2, 20});  // no today to compare with: refused
    EXPECT_EQ(screen->selectDateStr(), "");
    // Confirming with no day sends no request and reports a network error instead.
    pressDialog("确定");
    EXPECT_TRUE(replayQueries().empty());
    EXPECT_EQ(bannerText(), "网络通讯异常");
    EXPECT_FALSE(overlayShown());

    // A car with nothing but its serial gives the screen no day to load, so even a named-day title
    // waits for a range.
    auto noDay = openReplay<HistoryVC>("今日回放", carWith({{Car::sn, kSn}}));
    EXPECT_TRUE(replayQueries().empty());
    EXPECT_EQ(noDay->state(), ReplayState::awaitingRange);
    EXPECT_FALSE(overlayShown());
}

TEST_F(ReplayScreenTest, CancellingTheCustomRangeLeavesAnEmptyMap) {
    auto screen = openReplay<HistoryVC>("自定义回放");
    EXPECT_TRUE(overlayShown());
    screen->btnClick(ReplayScreen::kDateButton);
    ASSERT_TRUE(screen->pickview()->superview());
    // Cancel also takes down the open picker and the overlay and sends nothing. It leaves an empty
    // map under the default title.
    pressDialog("取消");
    EXPECT_FALSE(screen->pickview()->superview());
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(topDialog());
    EXPECT_TRUE(screen->mapView()->annotations().empty());
    EXPECT_EQ(screen->titleBarText(), "历史回放");
    EXPECT_TRUE(replayQueries().empty());
}

TEST_F(ReplayScreenTest, TheTimerFollowsTheScreen) {
    auto screen = openReplay<HistoryVC>("今日回放");
    ASSERT_TRUE(answer(points(5)));
    ASSERT_TRUE(screen->timer());
    // Each tick of kTick moves count on by one step.
    loop->advance(kTick);
    EXPECT_EQ(screen->count(), 1);

    // Hidden: the replay waits; shown again: it runs at once.
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop->runUntilIdle();
    EXPECT_EQ(screen->state(), ReplayState::suspended);
    loop->advance(5s);
    EXPECT_EQ(screen->count(), 1);
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    // Shown again, it takes one step at once, before any tick.
    EXPECT_EQ(screen->count(), 2);
    EXPECT_EQ(screen->state(), ReplayState::playing);

    // A new range leaves one timer.
    auto first = screen->timer();
    // A new range invalidates the old timer, and count restarts from 0 once the answer arrives.
    screen->btnClick(ReplayScreen::kTodayRow);
    ASSERT_TRUE(answer(points(5)));
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(screen->count(), 0);
    loop->advance(kTick);
    EXPECT_EQ(screen->count(), 1);

    // Gone from the stack and let go: its timer goes with it.
    auto last = screen->timer();
    // The weak pointer shows the screen is freed once both the test and the stack let go. Its
    // timer is then invalid, and advancing the loop afterwards must reach nothing of the freed
    // screen.
    std::weak_ptr<HistoryVC> weak = screen;
    screen.reset();
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_FALSE(weak.lock());
    EXPECT_FALSE(last->isValid());
    loop->advance(5s);
}

TEST_F(ReplayScreenTest, OnlyTheNewestRequestCountsAndAgainReplaysTheSameDay) {
    auto screen = openReplay<HistoryVC>("昨天回放");
    // Two requests for the same day are now pending; only the second is current.
    screen->btnClick(ReplayScreen::kYesterdayRow);
    ASSERT_EQ(replayQueries().size(), 2u);
    // The answer to the older request is dropped: no points, and the screen is still loading.
    ASSERT_TRUE(answer(points(5)));  // the older one
    EXPECT_TRUE(screen->historyArr()->empty());
    EXPECT_EQ(screen->state(), ReplayState::loadingTrack);
    ASSERT_TRUE(answer(points(5)));
    ASSERT_EQ(screen->historyArr()->size(), 5u);
    // Three ticks give three steps.
    loop->advance(kTick * 3);
    EXPECT_EQ(screen->count(), 3);

    // Again: the same day, and a shorter track starts at its first point.
    screen->getReset();
    ASSERT_EQ(replayQueries().size(), 3u);
    EXPECT_EQ(replayQueries()[2], replayQueries()[1]);
    EXPECT_EQ(screen->goValueLab()->text(), "加载中...");
    ASSERT_TRUE(answer(points(2)));
    EXPECT_EQ(screen->count(), 0);
}

TEST_F(ReplayScreenTest, NovbtnReachesOnlyTheShownReplayTabOfTheContainerOnTop) {
    auto replayTab = std::make_shared<HistoryVC>();
    replayTab->setCar(device());
    auto container = std::make_shared<platform::ui::TabBarController>();
    container->setViewControllers({std::make_shared<platform::ui::ViewController>(), replayTab});
    container->setSelectedIndex(1);
    open(container);
    ASSERT_TRUE(replayTab->isViewLoaded());
    // Inside a tab container, boundsFlag reads 1, and the untitled tab takes the history title and
    // puts its chooser up at once.
    EXPECT_EQ(replayTab->boundsFlag(), 1);
    EXPECT_EQ(replayTab->title(), "历史回放");
    auto chooser = replayTab->alertViewPlay();
    ASSERT_TRUE(chooser);

    // While this tab is both shown and on top, novbtn replaces its chooser with a new one.
    platform::notificationCenter().post("novbtn");
    loop->runUntilIdle();
    EXPECT_NE(replayTab->alertViewPlay(), chooser);
    chooser = replayTab->alertViewPlay();

    // Another replay screen above, or another tab shown: the notification is not for it.
    auto pushed = openReplay<HistoryVC>("历史回放");
    platform::notificationCenter().post("novbtn");
    loop->runUntilIdle();
    EXPECT_EQ(replayTab->alertViewPlay(), chooser);
    nav->popViewControllerAnimated(false);
    // With the other tab selected, the notification leaves it alone too.
    container->setSelectedIndex(0);
    loop->runUntilIdle();
    platform::notificationCenter().post("novbtn");
    loop->runUntilIdle();
    EXPECT_EQ(replayTab->alertViewPlay(), chooser);
}

// The device renamed on the container's information tab while the replay tab is loaded: the
// replay's info bar shows the new name once the tab is back.
TEST_F(ReplayScreenTest, TheInfoBarShowsANameSavedWhileTheTabWasAway) {
    auto car = device();
    auto replayTab = std::make_shared<HistoryVC>();
    replayTab->setCar(car);
    auto container = std::make_shared<platform::ui::TabBarController>();
    container->setViewControllers({std::make_shared<platform::ui::ViewController>(), replayTab});
    container->setSelectedIndex(1);
    open(container);
    ASSERT_TRUE(replayTab->isViewLoaded());
    const auto nameLabel = [&] {
        // The name label is taken as the first subview of the info bar, buttomBarView.
        return std::dynamic_pointer_cast<platform::ui::Label>(replayTab->bars().buttomBarView->subviews().front());
    };
    ASSERT_TRUE(nameLabel());
    EXPECT_EQ(nameLabel()->text(), "小电驴");

    // The rename is confirmed while tab 0 is shown, so the replay tab can only pick it up when it
    // reappears.
    container->setSelectedIndex(0);
    loop->runUntilIdle();
    SharedRecords::device(kSn)->info().confirm(recordTicket(), {{Car::tName, "大电驴"}});
    container->setSelectedIndex(1);
    loop->runUntilIdle();
    EXPECT_EQ(nameLabel()->text(), "大电驴");
}

}  // namespace
}  // namespace tracker
