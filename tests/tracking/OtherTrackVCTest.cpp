/*
 * Exercises the screen that follows one tab's device through the fixture: `open()` pushes it,
 * `answerAll` answers every waiting "selTerGZ" read with a scripted `gps` reply, and the manual
 * loop advances to fire refreshes. The first tests cover what the load and the appearance ask
 * before any answer. Later ones cover how a result-1 answer replaces the car record, fills the
 * panel and moves the marker, and how other results and failures leave all of that unchanged
 * without a banner or alert. The rest cover how stat bits, speed and state pick icons and texts,
 * the vehicle animation's timing, the panel height, and which of two overlapping answers wins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OtherTrackVCFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/TextMeasure.h"
#include "service/form/GpsApiClient.h"

namespace tracker::testing_tracking {
namespace {

using platform::Coordinate;
using platform::ui::Color;

// Builds the query every live read must carry: the `jm` value `GpsApiClient` derives for the
// serial, then the serial itself. Comparing against it shows which serial a refresh asked for.
std::string liveQuery(const std::string& sn) { return "jm=" + GpsApiClient::jmWithFields({sn}) + "&sn=" + sn; }

// The expected panel height is this measure plus 62. It uses the same font, size 14 and 300×100
// bounding box the panel is expected to use, so a wrapped address grows the panel by exactly the
// extra text height.
double addressHeightOf(const std::string& text) {
    return platform::ui::TextMeasure::sizeOf(text, platform::ui::Font::named("FZXiYuan-M01S", 14), {300, 100}).height;
}

class OtherTrackVCTest : public OtherTrackVCFixture {};

// Two reads are expected, one from the load and one from the appearance, both plain GETs. Until
// one is answered the tab shares the container's car object and centres at zoom 17 on that
// record's stored coordinate (22.5, 113.9). No marker is shown and the map controls stay hidden.
TEST_F(OtherTrackVCTest, LoadAsksOnceBeforeTheViewsAndTheAppearanceOnceMore) {
    open();
    const auto live = http->requestsTo("selTerGZ");
    ASSERT_EQ(live.size(), 2u);
    for (const auto& request : live) {
        EXPECT_EQ(request.kind, support::RequestKind::Get);
        EXPECT_EQ(request.query, liveQuery(kTabSn));
    }
    EXPECT_EQ(tab->car(), container->car());
    EXPECT_EQ(nav->navigationBar()->barTintColor(), Color::rgb255(100, 189, 6));
    EXPECT_EQ(tab->level(), 17.0F);
    EXPECT_EQ(tab->mapView()->zoomLevel(), 17.0);
    EXPECT_EQ(tab->mapView()->centerCoordinate(), (Coordinate{22.5, 113.9}));
    EXPECT_FALSE(markerShown());
    for (const auto& control : mapControls()) {
        EXPECT_TRUE(control->isHidden());
    }
    EXPECT_EQ(tab->segment()->items(), (std::vector<std::string>{"普通地图", "卫星图"}));
    EXPECT_EQ(tab->carcell()->frame(), (platform::ui::Rect{0, 0, 320, 0.4 * 568}));
    // Before the first answer the panel shows the container's record and the layout's line.
    EXPECT_EQ(tab->runview()->adress()->text(), "地址:");
    EXPECT_EQ(tab->runview()->power()->text(), "已行驶--，续航里程约--");
    // With only the "地址:" prefix measured, this is the panel's one-line height: text height plus
    // 62.
    EXPECT_EQ(tab->runview()->frame().height, addressHeightOf("地址:") + 62);
    EXPECT_EQ(tab->carcell()->speedLab()->text(), "停止");
}

TEST_F(OtherTrackVCTest, AnAnswerReplacesTheRecordFillsThePanelAndMovesTheMarker) {
    open();
    answerAll(gps("1", tabItem()));
    // The answer installs a new car object instead of writing into the one the container holds, so
    // the pointers now differ.
    EXPECT_NE(tab->car(), container->car());
    EXPECT_EQ(tab->car()->get(Car::tName), "新日电动车");
    EXPECT_EQ(tab->runview()->power()->text(), "已行驶12.5公里，续航里程约40公里");
    EXPECT_EQ(tab->runview()->adress()->text(), "地址:深圳市南山区");
    EXPECT_EQ(tab->runview()->time()->text(), "2015/06/01 08:00:00");
    ASSERT_TRUE(markerShown());
    EXPECT_EQ(tab->pointAnnotation()->coordinate(), (Coordinate{22.55, 113.96}));
    EXPECT_EQ(tab->mapView()->centerCoordinate(), (Coordinate{22.55, 113.96}));
    // The pin is fetched through the map's view for the annotation, which checks the image,
    // offset, reuse id and callout flag set on it.
    auto pin = tab->mapView()->viewForAnnotation(*tab->pointAnnotation());
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->imageName(), "中心按钮.png");
    EXPECT_EQ(pin->centerOffset(), (platform::ui::Point{0, 2}));
    EXPECT_EQ(pin->reuseIdentifier(), "customAnnotation");
    EXPECT_FALSE(pin->canShowCallout());

    // The marker's view is new with every answer; the refresh keeps asking for the serial the tab
    // was opened with, whatever serial (or none) the answers carry.
    loop->advance(OtherTrackVC::kRefreshInterval);
    EXPECT_EQ(http->requestsTo("selTerGZ").back().query, liveQuery(kTabSn));
    // An answer carrying a different serial still moves the marker, here from latitude 22.55 to
    // 22.56.
    answerAll(gps("1", tabItem("<sn>868120002000009</sn><lat>22.56</lat>")));
    // The map hands out a new view for the annotation after every answer, so the old pin pointer
    // no longer matches.
    EXPECT_NE(tab->mapView()->viewForAnnotation(*tab->pointAnnotation()), pin);
    EXPECT_EQ(tab->pointAnnotation()->coordinate(), (Coordinate{22.56, 113.96}));
    // After answers with a foreign serial and with an empty one, the next refresh still asks for
    // `kTabSn`.
    for (const char* answered : {"<sn>868120002000009</sn>", "<sn></sn>"}) {
        answerAll(gps("1", tabItem(answered)));
        loop->advance(OtherTrackVC::kRefreshInterval);
        EXPECT_EQ(http->requestsTo("selTerGZ").back().query, liveQuery(kTabSn)) << answered;
    }
}

TEST_F(OtherTrackVCTest, OtherResultsAndFailuresChangeNothingAndShowNothing) {
    open();
    answerAll(gps("1", tabItem()));
    const auto shown = tab->car();
    struct Case {
        const char* name;
        support::Answer answer;
    };
    // The result-0 case carries a full item with a different latitude and mileage. Its item must
    // still be ignored: only result "1" is applied.
    const std::vector<Case> cases{
        {"result 0", gps("0", tabItem("<lat>30</lat><mil>99</mil>"))},
        {"result 2", gps("2")},
        {"transport", support::Answer::failing(platform::net::FailureKind::ConnectFailed)},
        {"not found", {404, "text/plain", "no"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case answers a fresh refresh, which also shows the timer keeps firing after a
        // failed or ignored read.
        loop->advance(OtherTrackVC::kRefreshInterval);
        answerAll(c.answer);
        EXPECT_EQ(tab->car(), shown);
        EXPECT_EQ(tab->runview()->power()->text(), "已行驶12.5公里，续航里程约40公里");
        EXPECT_EQ(tab->pointAnnotation()->coordinate(), (Coordinate{22.55, 113.96}));
        EXPECT_TRUE(markerShown());
        EXPECT_FALSE(platform::ui::Banner::current());
        EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    }
}

// A latitude of 0 or a longitude of 0 alone counts as no fix. The address text still updates, but
// the marker and map centre stay at the last fix (22.55, 113.96).
TEST_F(OtherTrackVCTest, AnAnswerWithoutAFixFillsThePanelButLeavesMarkerAndMap) {
    open();
    answerAll(gps("1", tabItem()));
    for (const char* zero : {"<lat>0</lat>", "<lon>0</lon>"}) {
        SCOPED_TRACE(zero);
        loop->advance(OtherTrackVC::kRefreshInterval);
        answerAll(gps("1", tabItem(std::string(zero) + "<address>无信号</address>")));
        EXPECT_EQ(tab->runview()->adress()->text(), "地址:无信号");
        EXPECT_TRUE(markerShown());
        EXPECT_EQ(tab->pointAnnotation()->coordinate(), (Coordinate{22.55, 113.96}));
        EXPECT_EQ(tab->mapView()->centerCoordinate(), (Coordinate{22.55, 113.96}));
    }
}

// The item has only sn, lat, lon and stat. Each missing value shows as an empty string between the
// fixed prefix and suffix, e.g. "电瓶电压:" + "" + "V".
TEST_F(OtherTrackVCTest, MissingValuesShowAsEmptyTexts) {
    open();
    answerAll(gps("1", "<item><sn>" + std::string(kTabSn) +
                                 "</sn><lat>22.55</lat><lon>113.96</lon><stat>32</stat></item>"));
    EXPECT_EQ(tab->runview()->power()->text(), "已行驶，续航里程约");
    EXPECT_EQ(tab->runview()->adress()->text(), "地址:");
    EXPECT_EQ(tab->runview()->state()->text(), "状态:");
    EXPECT_EQ(tab->carcell()->dianyaLab()->text(), "电瓶电压:V");
}

// Cases run in order on one open screen, so each case sees what the one before left. In these
// cases stat values carrying the 2 bit (35, 2) show the ignition off and 1 and 33 show it on;
// those carrying the 32 bit (35, 33) show a voltage. With carstate ending in "已停", stop times of
// 30 and 120 drop that suffix, while -5 and 121 keep it. Offline, a base-station fix (`lbs` 1) and
// standing all show "停止" and stop the animation.
TEST_F(OtherTrackVCTest, ThePanelFollowsTheBitsTheSpeedAndTheState) {
    struct Case {
        const char* name;
        std::string tags;
        const char* armImage;
        const char* armText;
        const char* voltageImage;
        const char* voltageText;
        const char* ignitionImage;
        const char* ignitionText;
        const char* speed;
        bool animated;
        const char* state;
    };
    // The first case keeps the layout's arm icon and text: the device has no arm capability.
    const std::vector<Case> cases{
        {"no arm capability", "<ctrl>0</ctrl><stat>35</stat>", "未设防", "防盗未知", "电瓶电压", "电瓶电压:48.2V", "熄火",
         "电门:关", "速度:25公里/小时", true, "状态:行驶"},
        {"armed, no voltage", "<ctrl>3</ctrl><stat>2</stat><carstate>行驶(3分钟)已停</carstate><stoptime>30</stoptime>",
         "已设防", "防盗已开启", "未检测到电压", "未检测到电瓶", "熄火", "电门:关", "速度:25公里/小时", true,
         "状态:行驶(3分钟)"},
        {"no arm capability keeps the last", "<ctrl>1</ctrl><stat>1</stat>", "已设防", "防盗已开启", "未检测到电压",
         "未检测到电瓶", "正常", "电门:开", "速度:25公里/小时", true, "状态:行驶"},
        {"disarmed, ignition on, negative stop time",
         "<ctrl>3</ctrl><stat>33</stat><carstate>行驶(3分钟)已停</carstate><stoptime>-5</stoptime>", "未设防",
         "防盗已解除", "电瓶电压", "电瓶电压:48.2V", "正常", "电门:开", "速度:25公里/小时", true,
         "状态:行驶(3分钟)已停"},
        {"stopped too long", "<carstate>行驶(3分钟)已停</carstate><stoptime>121</stoptime>", "未设防", "防盗已解除",
         "电瓶电压", "电瓶电压:48.2V", "正常", "电门:开", "速度:25公里/小时", true, "状态:行驶(3分钟)已停"},
        {"within the stop time", "<carstate>行驶(3分钟)已停</carstate><stoptime>120</stoptime>", "未设防", "防盗已解除",
         "电瓶电压", "电瓶电压:48.2V", "正常", "电门:开", "速度:25公里/小时", true, "状态:行驶(3分钟)"},
        {"moving at speed 0", "<spe>0</spe><carstate>行驶(1)</carstate>", "未设防", "防盗已解除", "电瓶电压",
         "电瓶电压:48.2V", "正常", "电门:开", "停止", true, "状态:行驶(1)"},
        {"offline", "<carstate>离线(行驶)</carstate>", "未设防", "防盗已解除", "电瓶电压", "电瓶电压:48.2V", "正常",
         "电门:开", "停止", false, "状态:离线(行驶)"},
        {"base station fix", "<lbs>1</lbs>", "未设防", "防盗已解除", "电瓶电压", "电瓶电压:48.2V", "正常", "电门:开", "停止",
         false, "状态:行驶"},
        {"standing", "<carstate>静止</carstate><spe>0</spe>", "未设防", "防盗已解除", "电瓶电压", "电瓶电压:48.2V", "正常",
         "电门:开", "停止", false, "状态:静止"},
    };
    open();
    const auto& card = *tab->carcell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's animation has ended by the time this answer comes.
        loop->advance(std::chrono::seconds(11));
        // Guarding here makes each case's `animated` expectation depend on its own answer only.
        ASSERT_FALSE(card.carImg()->isAnimating());
        answerAll(gps("1", tabItem(c.tags)));
        EXPECT_EQ(card.shefangImg()->image(), c.armImage);
        EXPECT_EQ(card.shefangLab()->text(), c.armText);
        EXPECT_EQ(card.dianyaImg()->image(), c.voltageImage);
        EXPECT_EQ(card.dianyaLab()->text(), c.voltageText);
        EXPECT_EQ(card.duandianImg()->image(), c.ignitionImage);
        EXPECT_EQ(card.duandianLab()->text(), c.ignitionText);
        EXPECT_EQ(card.speedLab()->text(), c.speed);
        EXPECT_EQ(card.carImg()->isAnimating(), c.animated);
        EXPECT_EQ(tab->runview()->state()->text(), c.state);
    }
}

// Frames run 14 per second, so at 500 ms seven frames have passed and the 8th is displayed.
// Refreshes answered as standing during the next 10 s neither restart nor stop the run. At 10.5 s
// it is still playing; at 11 s, 11 repeats of 1 s, it stops back on the first frame.
TEST_F(OtherTrackVCTest, TheVehiclePlaysFourteenFramesASecondElevenTimesThenRests) {
    open();
    answerAll(gps("1", tabItem()));
    const auto& picture = *tab->carcell()->carImg();
    ASSERT_TRUE(picture.isAnimating());
    ASSERT_EQ(picture.animationImages().size(), 14u);
    EXPECT_EQ(picture.animationImages().front(), "摩托车_1");
    EXPECT_EQ(picture.animationImages().back(), "摩托车_14");
    EXPECT_EQ(picture.animationDuration(), std::chrono::seconds(1));
    EXPECT_EQ(picture.animationRepeatCount(), 11);
    loop->advance(std::chrono::milliseconds(500));
    EXPECT_EQ(picture.displayedImage(), "摩托车_8");
    // The tab's refresh is answered with a standing device: nothing restarts the frames.
    for (int second = 1; second <= 10; ++second) {
        loop->advance(std::chrono::seconds(1));
        answerAll(gps("1", tabItem("<carstate>静止</carstate>")));
    }
    EXPECT_TRUE(picture.isAnimating());
    loop->advance(std::chrono::milliseconds(500));
    EXPECT_FALSE(picture.isAnimating());
    EXPECT_EQ(picture.displayedImage(), "摩托车_1");
}

TEST_F(OtherTrackVCTest, AnAddressSetsThePanelHeightAndAnEmptyOneKeepsIt) {
    open();
    const auto panelBottom = [this] { return tab->runview()->frame().y + tab->runview()->frame().height; };
    // The panel's bottom edge is taken before any answer and must not move while its height
    // changes.
    const double bottom = panelBottom();
    // On this model the map reaches down to the line over the tab bar, and so does the panel.
    EXPECT_EQ(bottom, tab->mapBg()->frame().maxY());
    const std::string longAddress = "广东省深圳市南山区科技园南区高新南七道数字技术园一栋三楼东侧停车场入口旁边";
    answerAll(gps("1", tabItem("<address>" + longAddress + "</address>")));
    // A wrapped long address gives height = measured "地址:" + address text + 62.
    const double tall = addressHeightOf("地址:" + longAddress) + 62;
    // Guards the premise: the long address must actually measure taller than the bare prefix, or
    // the next checks would prove nothing.
    EXPECT_GT(tall, addressHeightOf("地址:") + 62);
    EXPECT_EQ(tab->runview()->frame().height, tall);
    // The panel grows upward: its height changes while its bottom stays at the map's lower edge.
    EXPECT_EQ(panelBottom(), bottom);
    // The map type control keeps 10 above the panel.
    EXPECT_EQ(tab->mapBg()->frame().y + tab->segment()->frame().y + 30 + 10, tab->runview()->frame().y);

    loop->advance(OtherTrackVC::kRefreshInterval);
    answerAll(gps("1", tabItem("<address></address>")));
    EXPECT_EQ(tab->runview()->adress()->text(), "地址:");
    // An empty address clears the text but keeps the height set by the previous answer.
    EXPECT_EQ(tab->runview()->frame().height, tall);
}

// Two live reads out at once, answering in either order: the marker and the panel end at the newer
// read's fix and time, and an older answer arriving after the newer one changes nothing.
TEST_F(OtherTrackVCTest, OnlyTheNewestLiveAnswerMovesTheMarker) {
    open();
    // Builds a result-1 answer whose item overrides only latitude and GPS time.
    const auto answerOf = [](const char* lat, const char* time) {
        return gps("1", tabItem(std::string("<lat>") + lat + "</lat><gpstime>" + time + "</gpstime>"));
    };
    // The second round uses later latitudes and times (22.58/22.59, :20/:30), so its newer answer
    // is newer than anything from the first round too.
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst ? "the newer answers first" : "the older answers first");
        const char* newerLat = newerFirst ? "22.57" : "22.59";
        const char* newerTime = newerFirst ? "2015/06/01 08:00:10" : "2015/06/01 08:00:30";
        const auto older = answerOf(newerFirst ? "22.56" : "22.58", newerFirst ? "2015/06/01 08:00:00" : "2015/06/01 08:00:20");
        // The first round answers the two reads left waiting by `open()`. The second round starts
        // two fresh reads so that two are out at once again.
        if (!newerFirst) {
            tab->getInfoDataServer();
            tab->getInfoDataServer();
        }
        for (const bool newer : {newerFirst, !newerFirst}) {
            // `answerNewest` answers the most recently sent read and `answerPending` the oldest
            // still waiting. This gives the newer-then-older order in one round and the reverse in
            // the other.
            ASSERT_TRUE(newer ? http->answerNewest("selTerGZ", answerOf(newerLat, newerTime))
                              : http->answerPending("selTerGZ", older));
            loop->runUntilIdle();
        }
        ASSERT_TRUE(markerShown());
        // The expected latitude is parsed from the same string the newer answer carried.
        EXPECT_EQ(tab->pointAnnotation()->coordinate(), (Coordinate{std::stod(newerLat), 113.96}));
        EXPECT_EQ(tab->mapView()->centerCoordinate(), (Coordinate{std::stod(newerLat), 113.96}));
        EXPECT_EQ(tab->runview()->time()->text(), newerTime);
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
