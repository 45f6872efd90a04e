/*
 * Drives the two replay screens, HistoryVC and its twin GT03DHistoryMapVC, through the fixture's
 * fake loop and scripted answers. The tests cover the speed-level cycle and its timers, ticking
 * and finishing, play, pause and leaving the screen, slider scrubs, running mileage, points
 * without a fix, and replaying a shorter track. The helpers press buttons and run the loop until
 * idle, so each step's effects are in place before the next assertion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/map/Polyline.h"
#include "platform/ui/Toast.h"
#include "ReplayScreenFixture.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

class ReplayEngineTest : public ReplayScreenFixture {
protected:
    // Returns the first level button that is not hidden, or null when all are hidden.
    static std::shared_ptr<platform::ui::Button> visibleLevel(const ReplayScreen& screen) {
        for (const auto& level : screen.bars().btnlevel) {
            if (!level->isHidden()) return level;
        }
        return nullptr;
    }
    void press(const std::shared_ptr<platform::ui::Button>& button) {
        // Running the loop until idle lets the work queued by the TouchDown actions finish before
        // the caller checks.
        button->sendActions(platform::ui::ControlEvent::TouchDown);
        loop->runUntilIdle();
    }
    // Whether the replay moves on within a second.
    bool runs(const ReplayScreen& screen) {
        const auto shown = screen.bars().timeLab->text();
        const int before = screen.count();
        loop->advance(1s);
        // Either a changed count or a changed time label counts as moving on.
        return screen.count() != before || screen.bars().timeLab->text() != shown;
    }
    static std::string toastText() {
        auto toast = platform::ui::Toast::current();
        return toast ? toast->text() : std::string();
    }
    static std::string playImage(const ReplayScreen& screen) {
        return screen.btnPlay()->backgroundImage(platform::ui::ControlState::Normal).value_or("");
    }
};

TEST_F(ReplayEngineTest, SpeedLevelsCycleAndEachTapLeavesOneTimer) {
    auto screen = openReplay<HistoryVC>("历史回放");
    // The five levels in tap order. The periods are float literals widened to double, so time()
    // must return the same widened values.
    const struct {
        const char* image;
        double period;
    } cycle[] = {{"4x.png", 0.5F}, {"16x.png", 0.2F}, {"32x.png", 0.1F}, {"64x.png", 0.01F}, {"1x.png", 0.8F}};
    // No track: the level and the period change, nothing runs.
    for (const auto& step : cycle) {
        press(visibleLevel(*screen));
        EXPECT_EQ(visibleLevel(*screen)->backgroundImage(platform::ui::ControlState::Normal), step.image);
        EXPECT_EQ(screen->time(), step.period);
        EXPECT_FALSE(screen->timer());
    }

    // Loading today's 50-point track starts the first timer in the list.
    screen->btnClick(ReplayScreen::kTodayRow);
    ASSERT_TRUE(answer(answerOf(walk(50))));
    std::vector<std::shared_ptr<platform::Timer>> timers{screen->timer()};
    for (const auto& step : cycle) {
        press(visibleLevel(*screen));
        timers.push_back(screen->timer());
        ASSERT_TRUE(timers.back());
        EXPECT_EQ(timers.back()->interval(),
                  std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(step.period)));
        // Each tap must invalidate every earlier timer.
        for (std::size_t i = 0; i + 1 < timers.size(); ++i) EXPECT_FALSE(timers[i]->isValid());
    }
    // After the full cycle the shown level has tag 301, and exactly one level button is visible.
    EXPECT_EQ(visibleLevel(*screen)->tag(), 301);
    EXPECT_EQ(std::count_if(screen->bars().btnlevel.begin(), screen->bars().btnlevel.end(),
                            [](const auto& b) { return !b->isHidden(); }),
              1);
}

TEST_F(ReplayEngineTest, TwoPointsTickAndFinishOnEachTwin) {
    auto list = replaying<HistoryVC>(walk(2));
    EXPECT_EQ(list->count(), 0);
    loop->advance(800ms);
    EXPECT_EQ(list->count(), 0);  // 0.8 in single precision is a hair longer
    loop->advance(1ms);
    // The first tick shows the first point and sets count to 1. The second tick shows the last
    // point, resets count to 0, finishes and drops the timer.
    EXPECT_EQ(list->bars().timeLab->text(), "2015/03/01 08:00:00");
    EXPECT_EQ(list->slider()->value(), 0);
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(list->view1()->isHidden());
    loop->advance(kTick);
    EXPECT_EQ(list->bars().timeLab->text(), "2015/03/01 08:01:00");
    EXPECT_EQ(list->slider()->value(), 1);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->state(), ReplayState::finished);
    EXPECT_FALSE(list->timer());
    EXPECT_EQ(toastText(), "回放完毕");
    EXPECT_TRUE(list->btnPlay()->isHidden());
    EXPECT_FALSE(list->btnPause()->isHidden());
    EXPECT_FALSE(list->view1()->isHidden());
    EXPECT_EQ(list->mapView()->annotations().size(), 3u);  // start, end and one moving marker

    // The lurk twin shows its first point at once.
    auto lurk = replaying<GT03DHistoryMapVC>(walk(2));
    EXPECT_EQ(lurk->count(), 1);
    EXPECT_EQ(lurk->bars().timeLab->text(), "2015/03/01 08:00:00");
    EXPECT_EQ(lurk->bars().speedLab->text(), "时速: 30km/h");
    loop->advance(kTick);
    EXPECT_EQ(lurk->count(), 0);
    EXPECT_EQ(lurk->state(), ReplayState::finished);
    // The twin reports the finish in a banner rather than a toast.
    EXPECT_EQ(bannerText(), "回放完毕");
    EXPECT_FALSE(lurk->view1()->isHidden());

    // After the finish a speed change replays from the first point with the again button up.
    press(visibleLevel(*lurk));
    EXPECT_EQ(lurk->count(), 1);
    EXPECT_FALSE(lurk->btnPause()->isHidden());
    EXPECT_TRUE(lurk->btnPlay()->isHidden());
}

// Each action list runs on both screens: "away" pushes another controller and "back" pops it.
// Leaving stops the replay without marking it paused, coming back resumes it, and a speed change
// after a pause resumes as well.
TEST_F(ReplayEngineTest, PlayAndPauseFollowTheTimer) {
    struct Case {
        const char* name;
        std::vector<const char*> actions;
        bool running;
        bool paused;
    } cases[] = {
        {"pause", {"play"}, false, true},
        {"pause, play", {"play", "play"}, true, false},
        {"pause, speed", {"play", "speed"}, true, false},
        {"pause, away, back", {"play", "away", "back"}, true, false},
        {"away", {"away"}, false, false},
        {"away, back", {"away", "back"}, true, false},
        {"speed, pause", {"speed", "play"}, false, true},
    };
    for (bool lurks : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lurks ? " (lurk)" : ""));
            std::shared_ptr<ReplayScreen> screen;
            if (lurks) screen = replaying<GT03DHistoryMapVC>(walk(40));
            else screen = replaying<HistoryVC>(walk(40));
            for (const std::string action : c.actions) {
                if (action == "play") press(screen->btnPlay());
                if (action == "speed") press(visibleLevel(*screen));
                if (action == "away") nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
                if (action == "back") nav->popViewControllerAnimated(false);
                loop->runUntilIdle();
            }
            EXPECT_EQ(runs(*screen), c.running);
            EXPECT_EQ(screen->isPause(), c.paused);
            // The pause image shows whenever the replay is not paused; otherwise the screen shows
            // its play image, whose name differs between the two screens.
            EXPECT_EQ(playImage(*screen), !c.paused ? "history_pause.png" : lurks ? "histroy_play.png" : "history_play.png");
            // A controller still pushed on top is popped first, then everything back to the root,
            // so the next case starts from the root.
            if (nav->topViewController() != screen) nav->popViewControllerAnimated(false);
            nav->popToRootViewControllerAnimated(false);
            loop->runUntilIdle();
        }
    }
}

// Scrubbing to 3.7 selects point 3, shows its time, moves the marker there and hides view1. The
// next tick shows point 3 again and moves count to 4.
TEST_F(ReplayEngineTest, AScrubShowsThePointAndTheNextTickShowsItAgain) {
    auto pts = walk(6);
    pts[3].address = "深圳";
    auto list = replaying<HistoryVC>(pts);
    list->slider()->userMove(3.7);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->bars().timeLab->text(), "2015/03/01 08:03:00");
    EXPECT_EQ(list->point3Annotation()->coordinate().latitude, 22.53);
    EXPECT_TRUE(list->view1()->isHidden());
    loop->advance(kTick);
    EXPECT_EQ(list->bars().timeLab->text(), "2015/03/01 08:03:00");
    EXPECT_EQ(list->count(), 4);
    // Scrubbing to the last point shows view1; scrubbing back hides it and leaves play showing.
    list->slider()->userMove(5);
    EXPECT_FALSE(list->view1()->isHidden());
    list->slider()->userMove(1);
    EXPECT_TRUE(list->view1()->isHidden());
    EXPECT_FALSE(list->btnPlay()->isHidden());
    // Steps move the slider without counting as a scrub.
    loop->advance(kTick);
    EXPECT_EQ(list->count(), 2);

    auto lurk = replaying<GT03DHistoryMapVC>(pts);
    lurk->slider()->userMove(3);
    // On the twin, a scrub shows the point's address in the speed label, or its speed where it has
    // none. view1 stays shown once the end was reached.
    EXPECT_EQ(lurk->bars().speedLab->text(), "深圳");
    EXPECT_TRUE(lurk->btnPlay()->isHidden());
    EXPECT_FALSE(lurk->btnPause()->isHidden());
    lurk->slider()->userMove(5);
    EXPECT_EQ(lurk->bars().speedLab->text(), "30km/h");
    EXPECT_FALSE(lurk->view1()->isHidden());
    lurk->slider()->userMove(2);
    EXPECT_FALSE(lurk->view1()->isHidden());
    loop->advance(kTick);
    loop->advance(kTick);
    // After two ticks, a tick shows point 3's address with a prefix, which a scrub did not add.
    EXPECT_EQ(lurk->bars().speedLab->text(), "地址: 深圳");

    // Without a track a scrub only sets the count.
    auto empty = openReplay<HistoryVC>("历史回放");
    empty->slider()->userMove(1);
    // The count takes the scrubbed value, while the time label keeps its loading text.
    EXPECT_EQ(empty->count(), 1);
    EXPECT_EQ(empty->bars().timeLab->text(), "加载中...");
}

TEST_F(ReplayEngineTest, RunningMileageLinesUpWithThePointShown) {
    // Legs of 1.11 km, a 10 km jump the list screen drops, then 1.11 km again.
    auto pts = walk(4);
    pts[1].lat = "22.51";
    pts[2].lat = "22.6";
    pts[3].lat = "22.61";
    auto screen = replaying<HistoryVC>(pts);
    // The total leaves out the jump: 1.11 + 1.11 km.
    EXPECT_EQ(screen->tMileageStr(), "2.22公里");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        loop->advance(kTick);
        shown.push_back(screen->bars().milLab->text());
    }
    // Each tick's label is the running total up to the point shown, so the jump leaves the third
    // point's label unchanged.
    EXPECT_EQ(shown, (std::vector<std::string>{"0.00公里", "1.11公里", "1.11公里", "2.22公里"}));
}

// An empty latitude leaves point 1 unfixed. Its tick shows its time but keeps the marker at point
// 0's latitude, and the polyline holds only the two fixed points.
TEST_F(ReplayEngineTest, AnUnfixedPointIsReplayedWhereTheLastFixWas) {
    auto pts = walk(3);
    pts[1].lat = "";
    auto screen = replaying<HistoryVC>(pts);
    loop->advance(kTick * 2);
    EXPECT_EQ(screen->bars().timeLab->text(), "2015/03/01 08:01:00");
    EXPECT_EQ(screen->point3Annotation()->coordinate().latitude, 22.5);
    EXPECT_EQ(screen->lineOne()->pointCount(), 2u);
}

// After a scrub to the end on the twin, pressing btnPause leaves a request for answer to find. The
// two-point answer starts at its first point, with count 1 and play shown.
TEST_F(ReplayEngineTest, AgainAfterAScrubStartsAShorterTrackAtItsFirstPoint) {
    auto screen = replaying<GT03DHistoryMapVC>(walk(6));
    screen->slider()->userMove(5);
    press(screen->btnPause());
    ASSERT_TRUE(answer(answerOf(walk(2))));
    EXPECT_EQ(screen->bars().timeLab->text(), "2015/03/01 08:00:00");
    EXPECT_EQ(screen->count(), 1);
    EXPECT_FALSE(screen->btnPlay()->isHidden());
}

}  // namespace
}  // namespace tracker
