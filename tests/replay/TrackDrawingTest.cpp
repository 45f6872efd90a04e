/*
 * Checks what the replay screens draw for a track: the arrow image for each heading, stop pins for
 * long waits, markers, line and region for mixed and lurk tracks, fitting between the bars, a
 * one-point track, and the bars' placement. Helpers flatten each CustomPointAnnotation to a text
 * key and collect the other annotations as stop pins. Others build points at a time on 1 Mar 2015.
 * A final helper checks that a region and every marker frame lie in the strip from the bottom of
 * buttomBarView to the top of topBarView.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/map/PinAnnotationView.h"
#include "platform/map/Polyline.h"
#include "platform/map/WebMercator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "ReplayScreenFixture.h"
#include "support/HostZone.h"

namespace tracker {
namespace {

class TrackDrawingTest : public ReplayScreenFixture {
protected:
    // Each marker as "subtitle|title|image|offset y|tag", in the order the map holds them.
    static std::vector<std::string> markers(const ReplayScreen& screen) {
        std::vector<std::string> out;
        // Only CustomPointAnnotation markers are listed. The y offset is truncated to int, and
        // "|callout" is added when the view shows a callout.
        for (const auto& a : screen.mapView()->annotations()) {
            auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(a);
            if (!marker) continue;
            auto view = screen.mapView()->viewForAnnotation(*a);
            out.push_back(marker->subtitle().value_or("") + "|" + marker->title().value_or("") + "|" +
                          view->imageName().value_or("") + "|" + std::to_string(static_cast<int>(view->centerOffset().y)) +
                          "|" + std::to_string(marker->tag()) + (view->canShowCallout() ? "|callout" : ""));
        }
        return out;
    }
    static std::vector<std::shared_ptr<platform::map::Annotation>> stopPins(const ReplayScreen& screen) {
        std::vector<std::shared_ptr<platform::map::Annotation>> pins;
        for (const auto& a : screen.mapView()->annotations()) {
            // Stop pins are the annotations that are not CustomPointAnnotation.
            if (!std::dynamic_pointer_cast<CustomPointAnnotation>(a)) pins.push_back(a);
        }
        return pins;
    }
    static Pt at(const std::string& time, const std::string& lat, const std::string& lon, const std::string& type) {
        Pt p;
        p.gpstime = "2015/03/01 " + time;
        // nowtime equals gpstime, so no report gap arises unless a test sets one.
        p.nowtime = p.gpstime;
        p.lat = lat;
        p.lon = lon;
        p.type = type;
        return p;
    }
    static std::string clock(int secondsAfterEight) {
        char text[32];
        // The hour is not wrapped: clock(301) gives "2015/03/01 08:05:01", and clock(86000) gives
        // "2015/03/01 31:53:20".
        std::snprintf(text, sizeof text, "2015/03/01 %02d:%02d:%02d", 8 + secondsAfterEight / 3600,
                      secondsAfterEight / 60 % 60, secondsAfterEight % 60);
        return text;
    }
    // The region, and every marker's picture, lie in the part of the map the bars leave, and the
    // region fills that part up to a marker's size.
    void expectRegionBetweenTheBars(const ReplayScreen& screen, platform::map::CoordinateRegion region) {
        const auto& map = *screen.mapView();
        const double top = screen.bars().buttomBarView->frame().maxY();
        // The free strip spans the map's width, from the bottom edge of buttomBarView down to the
        // top edge of topBarView.
        const platform::ui::Rect free{0, top, map.frame().width, screen.bars().topBarView->frame().y - top};
        const auto expectInside = [&](platform::ui::Rect r, const std::string& what) {
            EXPECT_GE(r.x, free.x) << what;
            EXPECT_GE(r.y, free.y) << what;
            EXPECT_LE(r.maxX(), free.maxX()) << what;
            EXPECT_LE(r.maxY(), free.maxY()) << what;
        };
        const auto& c = region.center;
        const auto& span = region.span;
        // The region's corners are turned into view points: north-west gives the origin and
        // south-east the far corner.
        const auto nw = map.convertCoordinate({c.latitude + span.latitudeDelta / 2, c.longitude - span.longitudeDelta / 2});
        const auto se = map.convertCoordinate({c.latitude - span.latitudeDelta / 2, c.longitude + span.longitudeDelta / 2});
        const platform::ui::Rect shown{nw.x, nw.y, se.x - nw.x, se.y - nw.y};
        expectInside(shown, "region");
        platform::ui::Size largest;
        for (const auto& a : map.annotations()) {
            const auto frame = map.viewForAnnotation(*a)->frame();
            expectInside(frame, a->subtitle().value_or("") + " " + a->title().value_or(""));
            largest = {std::max(largest.width, frame.width), std::max(largest.height, frame.height)};
        }
        // The region must fill the strip along at least one axis, short of the largest marker's
        // width (with 1 pt slack) or height (with 5 pt slack).
        EXPECT_TRUE(shown.width >= free.width - largest.width - 1 || shown.height >= free.height - largest.height - 5)
            << shown.width << " x " << shown.height;
    }
};

TEST_F(TrackDrawingTest, HeadingsTurnTheArrow) {
    const std::pair<long long, const char*> cases[] = {
        {22, "history_zb.png"},  {23, "history_db.png"},  {67, "history_db.png"}, {68, "history_zd.png"},
        {112, "history_zd.png"}, {113, "history_dn.png"}, {337, "history_xb.png"}, {338, "history_zb.png"},
        {0, "history_zb.png"},   {-5, "history_zb.png"},  {360, "history_zb.png"}};
    // Image boundaries fall between 22 and 23, 67 and 68, 112 and 113, and 337 and 338. The values
    // 0, -5 and 360 all share the image for 22.
    for (const auto& [degrees, image] : cases) EXPECT_EQ(ReplayScreen::judgeImage(degrees), image) << degrees;
}

TEST_F(TrackDrawingTest, AStopPinMarksALongReportGapFollowedByALongWait) {
    struct Case {
        int reportedAfter;
        int nextAfter;
        const char* gpstime;
        bool pin;
    } cases[] = {{901, 301, nullptr, true},
                 {900, 301, nullptr, false},
                 {901, 300, nullptr, false},
                 {901, 301, "2015/03/01", false}};
    // A pin needs both conditions: the report (nowtime) more than 900 s after gpstime, and the
    // next point more than 300 s later. Exactly 900 or 300 gives no pin, and so does a date-only
    // gpstime.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reportedAfter) + "/" + std::to_string(c.nextAfter));
        auto first = at("08:00:00", "22.5", "113.9", "实时GPS");
        if (c.gpstime) first.gpstime = c.gpstime;
        first.nowtime = clock(c.reportedAfter);
        auto second = at(clock(c.nextAfter).substr(11), "22.51", "113.9", "实时GPS");
        // The last point never gets a pin, however long its report gap.
        second.nowtime = clock(86000);
        auto screen = replaying<HistoryVC>({first, second});
        const auto pins = stopPins(*screen);
        ASSERT_EQ(pins.size(), c.pin ? 1u : 0u);
        if (!c.pin) continue;
        // 5 min 1 s shows as "0时5分", with the seconds dropped. The subtitle runs from this point's
        // gpstime to the next point's.
        EXPECT_EQ(pins[0]->title(), "停留时间:0时5分");
        EXPECT_EQ(pins[0]->subtitle(), "2015/03/01 08:00:00 -- 2015/03/01 08:05:01");
        auto view = screen->mapView()->viewForAnnotation(*pins[0]);
        EXPECT_EQ(view->kind(), "pin");
        EXPECT_TRUE(view->canShowCallout());
        EXPECT_FALSE(view->imageName());
    }
}

// Stops over the night the phone's clock springs forward, one of them starting in the hour it
// skips, last as long as they do on the service's clock.
TEST_F(TrackDrawingTest, StopsOverThePhonesClockChangeKeepTheirLength) {
    // In this host zone the clock jumps from 02:00 to 03:00 that night, so 02:30 never occurs
    // locally. The stops still measure 01:30 to 02:30 as 1 h and 02:30 to 03:56 as 1 h 26 min. The
    // last point gets no pin.
    const testing::HostZone zone("America/New_York");
    std::vector<Pt> pts;
    for (const char* time : {"01:30:00", "02:30:00", "03:56:00"}) {
        // pts.size() is 0, 1 and 2 as the loop runs, so each point lies 0.01 degrees north of the
        // one before.
        Pt pt = at("00:00:00", std::to_string(22.5 + 0.01 * static_cast<double>(pts.size())), "113.9", "实时GPS");
        pt.gpstime = std::string("2016/03/13 ") + time;
        pt.nowtime = "2016/03/13 05:00:00";
        pts.push_back(pt);
    }
    auto screen = replaying<HistoryVC>(pts);
    std::vector<std::string> titles;
    for (const auto& pin : stopPins(*screen)) titles.push_back(pin->title().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"停留时间:1时0分", "停留时间:1时26分"}));
}

TEST_F(TrackDrawingTest, AMixedTrackOnEachTwin) {
    const std::vector<Pt> pts = {at("08:00:00", "22.50", "113.90", "实时GPS"), at("09:00:00", "22.51", "113.92", "实时基站"),
                                 at("10:00:00", "22.52", "113.88", "潜伏GPS"), at("11:00:00", "22.49", "113.91", "潜伏基站"),
                                 at("12:00:00", "22.53", "113.93", "实时GPS")};
    // The bounding box of the points, latitudes 22.49 to 22.53 and longitudes 113.88 to 113.93,
    // gives centre 22.51, 113.905 and spans 0.04 by 0.05, each widened by 0.018.
    const platform::map::CoordinateRegion region{{22.51, 113.905}, {0.04 + 0.018, 0.05 + 0.018}};
    const std::vector<platform::Coordinate> vertices{{22.50, 113.90}, {22.53, 113.93}};

    auto list = replaying<HistoryVC>(pts);
    // Five points give four markers on the list twin, start, a moving arrow, one LBS marker and
    // end, all tagged 0. The line holds only the first and last points.
    EXPECT_EQ(markers(*list), (std::vector<std::string>{"起点||point1.png|2|0", "运动|history_zd.png|history_zd.png|2|0",
                                                        "LBS||70-lbs.png|2|0", "终点||point2.png|2|0"}));
    EXPECT_EQ(list->lineOne()->coordinates().size(), 2u);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(list->lineOne()->coordinates()[i].latitude, vertices[i].latitude, 1e-9);
    }
    expectRegionBetweenTheBars(*list, region);
    auto line = list->mapView()->viewForOverlay(*list->lineOne());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->strokeColor(), platform::ui::Color::rgb255(31, 207, 31, 0.9));
    EXPECT_EQ(line->lineWidth(), 3);
    EXPECT_TRUE(list->timer());

    // The lurk twin: tags, hour markers, and its first step already taken.
    auto lurk = replaying<GT03DHistoryMapVC>(pts);
    // The lurk twin tags its markers 1 to 4 and titles lurk points with their hour (10, 11) and
    // matching images. It adds the moving arrow last, with tag 0, because its first step is taken
    // on load.
    EXPECT_EQ(markers(*lurk), (std::vector<std::string>{"起点||point1.png|2|0", "运动|70-lbs|70-lbs.png|2|1",
                                                        "GPS|10|10.png|0|2", "LBS|11|11-2.png|2|3", "终点||point2.png|2|4",
                                                        "运动|history_zd.png|history_zd.png|2|0"}));
    EXPECT_EQ(lurk->lineOne()->pointCount(), 2u);
    expectRegionBetweenTheBars(*lurk, region);
    EXPECT_TRUE(lurk->isLurk());
    EXPECT_EQ(lurk->count(), 1);

    // One moving arrow at a time; the base-station marker stays.
    loop->advance(kTick * 2);
    const auto shown = markers(*lurk);
    // rfind from position 0 acts as a prefix test.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& m) { return m.rfind("运动|history_", 0) == 0; }), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "运动|70-lbs|70-lbs.png|2|1"), 1);
}

// A ride due north: fitted to the whole map, its start and the moving marker there would lie
// under the control bar.
TEST_F(TrackDrawingTest, ALongTrackFitsBetweenTheBars) {
    std::vector<Pt> pts;
    for (int i = 0; i < 5; ++i) {
        pts.push_back(at("08:0" + std::to_string(i) + ":00", "22.5" + std::to_string(i * 2), "113.95", "实时GPS"));
    }
    // Latitudes 22.50 to 22.58 give centre 22.54 and a span of 0.08. The longitude is constant, so
    // its span is the 0.018 margin alone.
    const platform::map::CoordinateRegion region{{22.54, 113.95}, {0.08 + 0.018, 0.018}};
    expectRegionBetweenTheBars(*replaying<HistoryVC>(pts), region);
    expectRegionBetweenTheBars(*replaying<GT03DHistoryMapVC>(pts), region);
}

TEST_F(TrackDrawingTest, ATrackEndingOnALurkPointThenAPlainOne) {
    auto screen = replaying<GT03DHistoryMapVC>({at("08:00:00", "22.50", "113.90", "潜伏GPS"),
                                                at("09:00:00", "22.51", "113.90", "潜伏GPS"),
                                                at("10:00:00", "22.52", "113.90", "潜伏GPS")});
    // On an all-lurk track the first point gets both an hour-titled start marker and a plain one,
    // the middle point shows its hour, and the end is titled 10.
    EXPECT_EQ(markers(*screen), (std::vector<std::string>{"起点|8|point1.png|2|0", "起点||point1.png|2|0", "GPS|9|9.png|0|1",
                                                          "终点|10|point2.png|2|2", "运动|history_zd.png|history_zd.png|2|0"}));
    EXPECT_TRUE(screen->timer());
    EXPECT_EQ(screen->count(), 1);
    loop->advance(kTick * 2);
    // Two more ticks finish the three-point track; on the lurk twin the card view1 stays hidden.
    EXPECT_EQ(screen->state(), ReplayState::finished);
    EXPECT_TRUE(screen->view1()->isHidden());

    // The next track starts afresh: common markers, a timer, and the card at its finish.
    screen->btnClick(ReplayScreen::kTodayRow);
    ASSERT_TRUE(answer(answerOf(walk(2))));
    EXPECT_FALSE(screen->isLurk());
    EXPECT_EQ(markers(*screen), (std::vector<std::string>{"起点||point1.png|2|0", "终点||point2.png|2|1",
                                                          "运动|history_zd.png|history_zd.png|2|0"}));
    loop->advance(kTick);
    EXPECT_FALSE(screen->view1()->isHidden());
}

TEST_F(TrackDrawingTest, OnePointIsCentredAndWaitsForASpeedLevel) {
    auto list = replaying<HistoryVC>({at("08:00:00", "22.52", "113.95", "实时GPS")});
    EXPECT_EQ(markers(*list), (std::vector<std::string>{"起点||point1.png|2|0"}));
    // Its picture in the middle of the part of the map the bars leave.
    const auto marker = list->mapView()->viewForAnnotation(*list->mapView()->annotations().front())->frame();
    const double top = list->bars().buttomBarView->frame().maxY();
    EXPECT_NEAR(marker.center().y, (top + list->bars().topBarView->frame().y) / 2, 1e-6);
    EXPECT_NEAR(marker.center().x, list->mapView()->frame().width / 2, 1e-6);
    // A single point has nothing to play, so there is no timer and the slider's maximum is 0 until
    // a speed level is pressed.
    EXPECT_FALSE(list->timer());
    EXPECT_EQ(list->slider()->maximumValue(), 0);
    // Pressing the first level shows the point within 501 ms and finishes with the card shown,
    // leaving no timer behind.
    list->bars().btnlevel[0]->sendActions(platform::ui::ControlEvent::TouchDown);
    loop->advance(std::chrono::milliseconds(501));
    EXPECT_EQ(list->bars().timeLab->text(), "2015/03/01 08:00:00");
    EXPECT_EQ(list->state(), ReplayState::finished);
    EXPECT_FALSE(list->timer());
    EXPECT_FALSE(list->view1()->isHidden());
}

TEST_F(TrackDrawingTest, TheBarsStandAboveTheContainersTabBar) {
    const double height = platform::ui::screen().size.height;
    auto alone = openReplay<HistoryVC>("历史回放");
    // On its own, the bottom-placed bar sits 75 + 64 above the screen's bottom edge; inside a tab
    // container it sits 49 higher.
    EXPECT_EQ(alone->bars().topBarView->frame().y, height - 75 - 64);
    EXPECT_EQ(alone->bars().milLab->text(), "加载中...");

    auto tab = std::make_shared<HistoryVC>();
    tab->setCar(device());
    auto container = std::make_shared<platform::ui::TabBarController>();
    container->setViewControllers({std::make_shared<platform::ui::ViewController>(), tab});
    container->setSelectedIndex(1);
    open(container);
    EXPECT_EQ(tab->bars().topBarView->frame().y, height - 75 - 64 - 49);

    auto lurk = openReplay<GT03DHistoryMapVC>("历史回放", device("ZE03Dudiz"));
    // The lurk twin has no milLab, and its speedLab is a fixed frame with unlimited lines.
    EXPECT_FALSE(lurk->bars().milLab);
    EXPECT_EQ(lurk->bars().speedLab->frame(), (platform::ui::Rect{20, 30, 260, 40}));
    EXPECT_EQ(lurk->bars().speedLab->numberOfLines(), 0);

    // The card goes at a tap.
    lurk->view1()->setHidden(false);
    lurk->tap();
    EXPECT_TRUE(lurk->view1()->isHidden());
}

}  // namespace
}  // namespace tracker
