/*
 * Tests the fence editor screen. Pushing it with a device record sends a selWL read; the answer,
 * given through the fixture's HTTP recorder, sets the drawn circle, radius, label, slider and
 * zoom. The slider and the plus and minus buttons then move the radius between 300 and 5000 m, and
 * saveWeilan sends an upWL request built from the raw centre, the radius and the stored fence's
 * code. The run loop is driven by hand, so each request stays pending until answerPending answers
 * it. That lets a test put the read, the user's moves and the saves in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "TrackingVCFixture.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Toast.h"
#include "shared/SharedRecords.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing_tracking {
namespace {

// The device id that every record and expected query carries; fenceItem writes the same 77 into
// its items, so the two must change together.
constexpr const char* kTid = "77";

// Builds one stored-fence item as the read returns it; only the centre and radius vary, while the
// raw centre (30.49, 120.19) and aco 1 are fixed, which is why saves after such a read send those
// raw values and code "1".
std::string fenceItem(const std::string& lat, const std::string& lon, const std::string& rad) {
    return "<item><t_id>77</t_id><lat>" + lat + "</lat><lon>" + lon + "</lon><aco>1</aco><oldlat>30.49</oldlat>"
           "<oldlon>120.19</oldlon><rad>" + rad + "</rad></item>";
}

// A transport failure with no answer at all, unlike gps("500") or gps("0"), which are service
// answers carrying a status.
const support::Answer kFailure = support::Answer::failing(platform::net::FailureKind::ConnectFailed);

// Adds an editor to TrackingVCFixture's nav, loop, http, gps, carOf and bannerText; tests that
// loop over cases replace editor with a fresh instance for each case.
class WeilanMapVCTest : public TrackingVCFixture {
protected:
    // Pushes the editor for a device at (22.5, 113.9), raw (22.49, 113.89) unless `raw` is false;
    // its read waits.
    void push(bool raw = true) {
        // The record carries a display name and a live position; the raw fields below are what a
        // save sends as the centre.
        auto car = carOf({{Car::sn, kCarSn}, {Car::t_id, kTid}, {Car::tName, "粤B1"}, {Car::latitude, "22.5"},
                          {Car::longitude, "113.9"}});
        // Without the raw fields a save must first read the device's live record, as
        // WithoutARawCentreTheLiveRecordIsReadBeforeTheSave shows.
        if (raw) {
            car->set(Car::oldLat, "22.49");
            car->set(Car::oldLon, "113.89");
        }
        // The car is set before the push so the selWL read, sent once the editor is pushed and the
        // loop runs, carries its sn and t_id.
        editor->setCar(car);
        nav->pushViewController(editor, false);
        loop->runUntilIdle();
    }
    // Pushes the editor and answers its read.
    void open(const support::Answer& read, bool raw = true) {
        push(raw);
        answerRead(read);
    }
    void answerRead(const support::Answer& read) {
        // answerPending fails when no selWL request is waiting, so answering before a push, or
        // twice, fails the test here.
        ASSERT_TRUE(http->answerPending("selWL", read));
        loop->runUntilIdle();
    }
    // Stands for a tap on a radius button: adjustRadius reads the direction from the sender's tag,
    // so a bare button tagged kPlusTag or kMinusTag is enough.
    void step(int tag) {
        platform::ui::Button button;
        button.setTag(tag);
        editor->adjustRadius(button);
    }
    // Calls updateWeiLan by hand, as the slider's change action would; the radius is the value
    // truncated, so 1234.9 gives 1234.
    void slideTo(double value) {
        editor->slider()->setValue(value);
        editor->updateWeiLan();
    }
    // Clears earlier requests so only this save's traffic counts. It returns "" when the save sent
    // no upWL, otherwise it answers the newest upWL and returns that request's query.
    std::string saveAndAnswer(const support::Answer& answer) {
        http->clearRequests();
        editor->saveWeilan();
        loop->runUntilIdle();
        const auto sent = http->requestsTo("upWL");
        // Nothing went out: the save was refused or is waiting on another request, and there is
        // nothing to answer.
        if (sent.empty()) return {};
        EXPECT_TRUE(http->answerPending("upWL", answer));
        loop->runUntilIdle();
        return sent.back().query;
    }
    // The expected upWL query, with keys in alphabetical order; its jm is built from the t_id
    // alone, while the read's jm is built from the serial.
    static std::string saveQuery(const char* lat, const char* lon, const char* rad, const char* aco) {
        return std::string("aco=") + aco + "&jm=" + GpsApiClient::jmWithFields({kTid}) + "&lat=" + lat + "&lon=" + lon +
               "&rad=" + rad + "&t_id=" + kTid;
    }
    // Dereferences circle(), so call it only when a circle is drawn.
    platform::Coordinate circleCentre() const { return editor->circle()->coordinate(); }

    std::shared_ptr<WeilanMapVC> editor = std::make_shared<WeilanMapVC>();
};

// Radius 0 counts as no stored fence: the default of 600 m at the device, zoom 16. A 250 m fence
// keeps its radius and falls in no zoom band, yet frames to 16 here, and its slider shows the
// floor of 300. Failed reads draw nothing and leave the label empty.
TEST_F(WeilanMapVCTest, TheReadDrawsTheStoredFenceOrTheDefaultAtTheDevice) {
    struct Case {
        const char* what;
        support::Answer read;
        bool drawn;
        long radius;
        platform::Coordinate centre;
        double zoom;
    };
    // Where the circle sits when no stored fence is used.
    const platform::Coordinate device{22.5, 113.9};
    const Case cases[] = {
        {"none stored", gps("0"), true, 600, device, 16},
        {"a 1500 m fence", gps("1", fenceItem("30.5", "120.2", "1500")), true, 1500, {30.5, 120.2}, 15},
        {"near the equator", gps("1", fenceItem("0.5", "120.2", "1500")), true, 1500, {0.5, 120.2}, 15},
        {"radius 0", gps("1", fenceItem("30.5", "120.2", "0")), true, 600, device, 16},
        {"a 250 m fence", gps("1", fenceItem("30.5", "120.2", "250")), true, 250, {30.5, 120.2}, 16},
        {"service trouble", gps("500"), false, 600, device, 16},
        {"transport failure", kFailure, false, 600, device, 16},
    };
    for (const auto& c : cases) {
        editor = std::make_shared<WeilanMapVC>();
        open(c.read);
        EXPECT_EQ(http->requestsTo("selWL").back().query,
                  "jm=" + GpsApiClient::jmWithFields({kCarSn}) + "&sn=" + kCarSn + "&t_id=" + kTid);
        // ASSERT ends the case here, because the checks below dereference the circle.
        ASSERT_EQ(editor->circle() != nullptr, c.drawn) << c.what;
        EXPECT_EQ(editor->radius(), c.radius) << c.what;
        EXPECT_EQ(editor->mapView()->zoomLevel(), c.zoom) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(editor->radiusLabel()->text(), "") << c.what;
        } else {
            EXPECT_EQ(circleCentre(), c.centre) << c.what;
            EXPECT_EQ(editor->circle()->radius(), static_cast<double>(c.radius)) << c.what;
            EXPECT_EQ(editor->radiusLabel()->text(), std::to_string(c.radius) + "m") << c.what;
            // The slider cannot go below 300: a 250 m radius shows the slider at 300 while
            // radius() stays 250.
            EXPECT_EQ(editor->slider()->value(), static_cast<double>(std::max(c.radius, 300L))) << c.what;
        }
        // Pops and idles so the next case's editor lands on top of the navigation stack.
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
    // The banner read after the loop comes from the last case, the transport failure; the 500
    // answer raises none.
    EXPECT_EQ(bannerText(), "网络通讯异常");
}

// A 500 status only writes a log line, unlike a transport failure, which shows a banner.
TEST_F(WeilanMapVCTest, ServiceTroubleIsOnlyLogged) {
    platform::LogCapture log;
    open(gps("500"));
    // The log line is matched verbatim, so the wording in the editor and here must change
    // together.
    EXPECT_NE(log.text().find("接口问题咩咩咩～～～"), std::string::npos);
    EXPECT_FALSE(bannerText());
}

// From a 250 m fence, plus gives 251 with no banner, so a radius under the floor can still grow by
// one. The slider then rezooms to 15 (band 1000 to 2999) and keeps the stored centre. In the
// table, minus at or below 300 gives 300 with a banner, and plus at 5000 stays at 5000 with
// another banner.
TEST_F(WeilanMapVCTest, TheRadiusFollowsTheSliderAndTheButtonsWithinItsBounds) {
    open(gps("1", fenceItem("30.5", "120.2", "250")));
    step(WeilanMapVC::kPlusTag);
    EXPECT_EQ(editor->radius(), 251);
    EXPECT_FALSE(bannerText());
    slideTo(1234.9);
    EXPECT_EQ(editor->radius(), 1234);
    EXPECT_EQ(editor->radiusLabel()->text(), "1234m");
    EXPECT_EQ(editor->mapView()->zoomLevel(), 15);
    EXPECT_EQ(circleCentre(), (platform::Coordinate{30.5, 120.2}));

    struct Case {
        long from;
        int tag;
        long to;
        std::optional<std::string> banner;
    };
    const Case cases[] = {
        {301, WeilanMapVC::kMinusTag, 300, std::nullopt},
        {300, WeilanMapVC::kMinusTag, 300, "围栏半径必须大于300"},
        {250, WeilanMapVC::kMinusTag, 300, "围栏半径必须大于300"},
        {4999, WeilanMapVC::kPlusTag, 5000, std::nullopt},
        {5000, WeilanMapVC::kPlusTag, 5000, "围栏半径必须小于5000"},
    };
    for (const auto& c : cases) {
        editor = std::make_shared<WeilanMapVC>();
        open(gps("1", fenceItem("30.5", "120.2", std::to_string(c.from))));
        // The zoom taken before the step must hold afterwards: button steps never rezoom, even
        // across a band edge such as 4999 to 5000.
        const double zoom = editor->mapView()->zoomLevel();
        step(c.tag);
        EXPECT_EQ(editor->radius(), c.to) << c.from;
        EXPECT_EQ(editor->radiusLabel()->text(), std::to_string(c.to) + "m") << c.from;
        EXPECT_EQ(editor->circle()->radius(), static_cast<double>(c.to)) << c.from;
        EXPECT_EQ(editor->mapView()->zoomLevel(), zoom) << c.from;
        EXPECT_EQ(bannerText(), c.banner) << c.from;
        nav->popViewControllerAnimated(false);
        // Lets the banner go before the next case.
        loop->advance(platform::ui::Banner::kShowTime * 2);
        loop->runUntilIdle();
    }
}

// Each band includes its lower bound: under 80 gives 20, 80 to 199 gives 18, 200 to 299 gives
// none, 300 gives 17, 500 gives 16, 1000 gives 15, 3000 gives 14 and 5000 gives 13.
TEST_F(WeilanMapVCTest, ZoomByRadiusBand) {
    const std::pair<long, std::optional<double>> cases[] = {
        {79, 20},  {80, 18},  {199, 18},  {200, std::nullopt}, {299, std::nullopt}, {300, 17},  {499, 17},
        {500, 16}, {999, 16}, {1000, 15}, {2999, 15},          {3000, 14},          {4999, 14}, {5000, 13}};
    for (const auto& [radius, zoom] : cases) EXPECT_EQ(WeilanMapVC::zoomFor(radius), zoom) << radius;
}

// No band covers 200 to 299 m: such a fence is framed whole in the map below the control panel,
// at the largest whole level, wherever it lies.
TEST_F(WeilanMapVCTest, AFenceOfNoBandIsFramedWholeBelowThePanel) {
    // Takes a pixel with red above 0.8 as the circle's stroke.
    const auto isRing = [](const platform::ui::Color& c) { return c.red > 0.8; };
    // The same 299 m fence at two latitudes, because the framing must follow the fence's position
    // rather than use one fixed level.
    for (const char* latitude : {"30.5", "60.5"}) {
        SCOPED_TRACE(latitude);
        editor = std::make_shared<WeilanMapVC>();
        open(gps("1", fenceItem(latitude, "120.2", "299")));
        auto& map = *editor->mapView();
        const auto picture = platform::ui::Renderer::picture(map, 1);
        ASSERT_TRUE(picture);
        const int width = picture->pixelWidth();
        const int middleX = width / 2;
        const int middleY = picture->pixelHeight() / 2;
        // Scans inward from the left, right and top along the middle row and column to the first
        // stroke pixel.
        int left = 0;
        while (left < middleX && !isRing(picture->pixel(left, middleY))) ++left;
        int right = width - 1;
        while (right > middleX && !isRing(picture->pixel(right, middleY))) --right;
        int top = 0;
        while (top < middleY && !isRing(picture->pixel(middleX, top))) ++top;
        // A stroke found away from the edges means the ring lies inside the picture and is not
        // clipped.
        EXPECT_GT(left, 0);
        EXPECT_LT(right, width - 1);
        // The ring's top starts below the panel strip that covers the top of the map.
        EXPECT_GT(top, 70) << "under the panel";
        // The ring spans more than half the width, so one more level, at twice the scale, would
        // not fit it.
        EXPECT_GT(right - left, width / 2) << "one level more would not hold it";
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

// The save sends the raw centre 30.49/120.19, not the drawn 30.5/120.2. A refusal (gps("0")) shows
// the failure banner and an unknown status 9 shows the network banner. After a reset the device's
// raw position is sent; a transport failure keeps the editor open, and success toasts and pops it.
TEST_F(WeilanMapVCTest, SaveSendsTheRawCentreRadiusAndCode) {
    open(gps("1", fenceItem("30.5", "120.2", "1500")));
    EXPECT_EQ(saveAndAnswer(gps("0")), saveQuery("30.49", "120.19", "1500", "1"));
    EXPECT_EQ(bannerText(), "围栏设置失败");
    EXPECT_EQ(saveAndAnswer(gps("9")), saveQuery("30.49", "120.19", "1500", "1"));
    EXPECT_EQ(bannerText(), "网络通讯异常");

    // After a reset the circle and the save stay on the device.
    editor->resetWeiLan();
    slideTo(800);
    EXPECT_EQ(circleCentre(), (platform::Coordinate{22.5, 113.9}));
    EXPECT_EQ(saveAndAnswer(kFailure), saveQuery("22.49", "113.89", "800", "1"));
    // A failed save leaves the editor on top.
    EXPECT_EQ(nav->topViewController(), editor);

    EXPECT_EQ(saveAndAnswer(gps("1")), saveQuery("22.49", "113.89", "800", "1"));
    EXPECT_EQ(platform::ui::Toast::current()->text(), "围栏设置成功");
    // Success pops the editor.
    EXPECT_NE(nav->topViewController(), editor);
}

// The opening read of a stored 1000 m fence answers before or after the user's move; what the
// user moved stands either way, and what the user left alone is the stored fence's.
TEST_F(WeilanMapVCTest, TheOpeningReadNeverUndoesWhatTheUserMoved) {
    struct Case {
        const char* what;
        std::function<void()> move;
        long readFirst, moveFirst;  // the radius after both, by which came first
        bool onDevice;
    };
    // Plus and minus step from whatever radius is current: 1000 from the read, or the default 600
    // before it, so 1001 or 601. Either way the centre is the stored fence's. A reset keeps the
    // device centre even when the read arrives afterwards, yet the read's 1000 m radius still
    // applies.
    const Case cases[] = {
        {"slider", [this] { slideTo(2000.6); }, 2000, 2000, false},
        {"plus", [this] { step(WeilanMapVC::kPlusTag); }, 1001, 601, false},
        {"minus", [this] { step(WeilanMapVC::kMinusTag); }, 999, 599, false},
        {"reset", [this] { editor->resetWeiLan(); }, 1000, 1000, true},
        {"reset and slider",
         [this] {
             editor->resetWeiLan();
             slideTo(2000);
         },
         2000, 2000, true},
    };
    const auto read = gps("1", fenceItem("30.5", "120.2", "1000"));
    for (const auto& c : cases) {
        for (const bool readFirst : {true, false}) {
            const std::string at = std::string(c.what) + (readFirst ? ", read first" : ", move first");
            editor = std::make_shared<WeilanMapVC>();
            push();
            if (readFirst) answerRead(read);
            c.move();
            if (!readFirst) answerRead(read);
            const long radius = readFirst ? c.readFirst : c.moveFirst;
            EXPECT_EQ(editor->radius(), radius) << at;
            EXPECT_EQ(editor->radiusLabel()->text(), std::to_string(radius) + "m") << at;
            // The slider may keep 2000.6 while the radius is 2000, so it is compared truncated.
            EXPECT_EQ(std::trunc(editor->slider()->value()), static_cast<double>(radius)) << at;
            EXPECT_EQ(editor->circle()->radius(), static_cast<double>(radius)) << at;
            const platform::Coordinate centre = c.onDevice ? platform::Coordinate{22.5, 113.9} : platform::Coordinate{30.5, 120.2};
            EXPECT_EQ(circleCentre(), centre) << at;
            // The save's raw centre follows the drawn one: the stored fence's raw values, or the
            // device's after a reset; the code is 1 in every case.
            EXPECT_EQ(saveAndAnswer(gps("1")), saveQuery(c.onDevice ? "22.49" : "30.49", c.onDevice ? "113.89" : "120.19",
                                                          std::to_string(radius).c_str(), "1"))
                << at;
            // Lets any banner expire before the next case.
            loop->advance(platform::ui::Banner::kShowTime * 2);
            loop->runUntilIdle();
        }
    }
}

// With no stored fence the save sends the device's raw position, the default 600 m and an empty
// code.
TEST_F(WeilanMapVCTest, WithoutAStoredFenceTheDevicesRawPositionIsSentWithAnEmptyCode) {
    open(gps("0"));
    EXPECT_EQ(saveAndAnswer(gps("0")), saveQuery("22.49", "113.89", "600", ""));
}

// A save after a failed or 500 read sends nothing and shows the failure banner. Even without a raw
// position it does not fall back to the selTerGZ live read.
TEST_F(WeilanMapVCTest, SaveRefusesWithoutARead) {
    struct Case {
        const char* what;
        support::Answer read;
        bool raw;
    };
    const Case cases[] = {
        {"read failed", kFailure, true},
        {"read answered 500", gps("500"), true},
        {"read failed, no raw position", kFailure, false},
    };
    for (const auto& c : cases) {
        editor = std::make_shared<WeilanMapVC>();
        open(c.read, c.raw);
        EXPECT_EQ(saveAndAnswer(gps("1")), "") << c.what;
        EXPECT_TRUE(http->requestsTo("selTerGZ").empty()) << c.what;
        EXPECT_EQ(bannerText(), "围栏设置失败") << c.what;
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

// A record from the device list has no raw position: the save reads the device's live record
// first and sends the raw position it carries.
TEST_F(WeilanMapVCTest, WithoutARawCentreTheLiveRecordIsReadBeforeTheSave) {
    const std::string liveRaw = "<oldlat>22.48</oldlat><oldlon>113.88</oldlon>";
    struct Case {
        const char* what;
        support::Answer read;
        bool reset;  // a stored fence, then the reset button
        bool sent;
    };
    const Case cases[] = {
        {"no fence stored", gps("1", liveItem("22.5", "113.9", liveRaw)), false, true},
        {"reset on a stored fence", gps("1", liveItem("22.5", "113.9", liveRaw)), true, true},
        {"transport failure", kFailure, false, false},
        {"refused", gps("0"), false, false},
        {"no item", gps("1"), false, false},
        {"no raw position live either", gps("1", liveItem("22.5", "113.9")), false, false},
    };
    for (const auto& c : cases) {
        editor = std::make_shared<WeilanMapVC>();
        // raw is false, so the car lacks oldLat and oldLon and the save must fetch them.
        open(c.reset ? gps("1", fenceItem("30.5", "120.2", "1500")) : gps("0"), false);
        if (c.reset) editor->resetWeiLan();
        http->clearRequests();
        // Lets earlier banners expire so the banner checked below comes from this save.
        loop->advance(platform::ui::Banner::kShowTime);
        // Two saves in a row: while the live read is out, the second must not send another
        // selTerGZ.
        editor->saveWeilan();
        editor->saveWeilan();
        loop->runUntilIdle();
        const auto read = http->requestsTo("selTerGZ");
        // One live read, and no upWL until it is answered.
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(read[0].query, "jm=" + GpsApiClient::jmWithFields({kCarSn}) + "&sn=" + kCarSn) << c.what;
        EXPECT_TRUE(http->requestsTo("upWL").empty()) << c.what;
        ASSERT_TRUE(http->answerPending("selTerGZ", c.read)) << c.what;
        loop->runUntilIdle();
        const auto saved = http->requestsTo("upWL");
        if (!c.sent) {
            EXPECT_TRUE(saved.empty()) << c.what;
            EXPECT_EQ(bannerText(), "加载失败，网络通讯异常") << c.what;
        } else {
            ASSERT_EQ(saved.size(), 1u) << c.what;
            // The raw centre comes from the live record (22.48, 113.88), while the radius and code
            // come from the editor: 600 with an empty code, or the stored 1500 with code 1 after a
            // reset.
            EXPECT_EQ(saved[0].query, saveQuery("22.48", "113.88", c.reset ? "1500" : "600", c.reset ? "1" : ""))
                << c.what;
            // The live record is kept: the next save asks nothing more.
            ASSERT_TRUE(http->answerPending("upWL", gps("0")));
            loop->runUntilIdle();
            editor->saveWeilan();
            loop->runUntilIdle();
            EXPECT_EQ(http->requestsTo("upWL").size(), 2u) << c.what;
            EXPECT_EQ(http->requestsTo("selTerGZ").size(), 1u) << c.what;
            // Answers the second save so nothing is left pending when the editor is popped.
            ASSERT_TRUE(http->answerPending("upWL", gps("0")));
        }
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

// The title is the device's name on every screen: a rename on its way shows, and its refusal puts
// the former name back.
TEST_F(WeilanMapVCTest, TheTitleFollowsTheDevicesName) {
    const auto title = [this] {
        // The title is a label placed in titleView; "no title" covers both a missing view and a
        // view that is not a Label.
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(editor->navigationItem().titleView());
        return label ? label->text() : "no title";
    };
    open(gps("0"));
    EXPECT_EQ(title(), "粤B1");
    // The shared device record's info; change applies the rename at once, and putBack with the
    // ticket taken for that change stands for the rename's refusal.
    auto& info = SharedRecords::device(kCarSn)->info();
    DeviceFields renamed = info.value();
    renamed.over({{Car::tName, "粤B2"}});
    info.change(renamed);
    const RecordTicket sent = recordTicket();
    EXPECT_EQ(title(), "粤B2");
    info.putBack(sent);
    EXPECT_EQ(title(), "粤B1");
}

// A new radius saved while the first save is on its way waits for its answer, then goes out with
// the user's last values; of several waiting only the newest goes. Only the last save tells its
// outcome and closes the editor; what the service ends holding is what the fence shows.
TEST_F(WeilanMapVCTest, ASaveMadeWhileOneIsOutFollowsItAndAloneTellsItsOutcome) {
    struct Case {
        const char* what;
        support::Answer first, last;
        const char* toast;
        std::optional<std::string> banner;
        long held;
    };
    // held is what the shared fence record ends with: the newest radius the service took, or the
    // read's 1500 when neither save was taken.
    const Case cases[] = {
        {"both taken", gps("1"), gps("1"), "围栏设置成功", std::nullopt, 3000},
        {"first refused", gps("0"), gps("1"), "围栏设置成功", std::nullopt, 3000},
        {"last refused", gps("1"), gps("0"), nullptr, "围栏设置失败", 2000},
        {"first lost, last refused", kFailure, gps("0"), nullptr, "围栏设置失败", 1500},
        {"first taken, last lost", gps("1"), kFailure, nullptr, "网络通讯异常", 2000},
    };
    for (const auto& c : cases) {
        editor = std::make_shared<WeilanMapVC>();
        open(gps("1", fenceItem("30.5", "120.2", "1500")));
        http->clearRequests();
        // Three saves at 2000, 2500 and 3000: the first goes out, 2500 is dropped, and 3000 waits
        // for the first's answer.
        slideTo(2000);
        editor->saveWeilan();
        slideTo(2500);
        editor->saveWeilan();
        slideTo(3000);
        editor->saveWeilan();
        loop->runUntilIdle();
        ASSERT_EQ(http->requestsTo("upWL").size(), 1u) << c.what;
        ASSERT_TRUE(http->answerPending("upWL", c.first)) << c.what;
        loop->runUntilIdle();
        // The first answer, whatever it is, shows no toast or banner and keeps the editor open.
        EXPECT_FALSE(platform::ui::Toast::current()) << c.what;
        EXPECT_FALSE(bannerText()) << c.what;
        EXPECT_EQ(nav->topViewController(), editor) << c.what;
        const auto sent = http->requestsTo("upWL");
        ASSERT_EQ(sent.size(), 2u) << c.what << ": the newest waiting save goes, once";
        EXPECT_EQ(sent[1].query, saveQuery("30.49", "120.19", "3000", "1")) << c.what;
        ASSERT_TRUE(http->answerPending("upWL", c.last)) << c.what;
        loop->runUntilIdle();
        EXPECT_EQ(platform::ui::Toast::current() ? platform::ui::Toast::current()->text() : "", c.toast ? c.toast : "")
            << c.what;
        EXPECT_EQ(bannerText(), c.banner) << c.what;
        // The editor closes only when the last save succeeds, that is, when a toast was expected.
        EXPECT_EQ(nav->topViewController() == editor, c.toast == nullptr) << c.what;
        EXPECT_EQ(SharedRecords::device(kCarSn)->fence()->shape().value()->radius, c.held) << c.what;
        nav->popToRootViewControllerAnimated(false);
        platform::ui::Toast::clear();
        loop->advance(platform::ui::Banner::kShowTime * 2);
        loop->runUntilIdle();
        // Clears the shared records so the fence held by one case does not carry into the next.
        SharedRecords::reset();
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
