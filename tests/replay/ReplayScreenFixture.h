/*
 * Test fixture that points the app's settings at a loopback SOAP service and a loopback time
 * server, and fixes the local zone. It offers helpers to build a device, open a replay screen on
 * the navigation stack, script track answers in the service's XML, and read dialogs, alerts and
 * the loading overlay. The time server's Date header is the clock the screens read, and clockAt
 * swaps it. The helpers stack: point and answerOf feed track, and replaying opens a screen and
 * then answers its first request at once.
 */
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "devices/DeviceScreenFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/GifHud.h"
#include "replay/GT03DHistoryMapVC.h"
#include "replay/HistoryVC.h"
#include "support/ServiceFixtures.h"

namespace tracker {

// A history point as the service writes it.
struct Pt {
    // Each field becomes the text of its element verbatim, so tests can plant odd or empty values.
    // gpstime is empty unless the caller sets it.
    std::string gpstime;
    std::string lat = "22.5";
    std::string lon = "113.9";
    std::string type = "实时GPS";
    std::string spe = "30";
    std::string address;
    std::string dir = "90";
    std::string nowtime = "2015/03/01 10:00:00";
};

// A replay screen on a navigation stack, the service scripted on loopback and the internet clock
// at 2015/03/01 10:00:00 service time, in the service's zone.
class ReplayScreenFixture : public DeviceScreenFixture {
protected:
    // Every device() carries this serial, so every replay query must echo it as sn.
    static constexpr const char* kSn = "868120001000001";
    // The first level's period, 0.8 in single precision, is a hair over 800 ms.
    static constexpr std::chrono::milliseconds kTick{801};

    ReplayScreenFixture() {
        platform::Settings values;
        values.set("soap_url", "http://127.0.0.1:8089/soap");
        values.set("service_host", "127.0.0.1:8089");
        values.set("service_namespace", "http://tempuri.org/");
        values.set("web_key", kWebKey);
        values.set("time_server_url", "http://127.0.0.1:9/");
        platform::installSettings(std::move(values));
        // Day boundaries are computed in this zone. The destructor clears it so later tests see
        // the host zone again.
        SystemUtil::setLocalTimeZone("Asia/Shanghai");
        // 02:00 GMT is 10:00 in Asia/Shanghai (UTC+8), which matches the devices' nowtime and Pt's
        // default.
        clockAt("Sun, 01 Mar 2015 02:00:00 GMT");
    }
    ~ReplayScreenFixture() override { SystemUtil::setLocalTimeZone(std::nullopt); }

    void clockAt(const std::string& gmt) {
        support::Answer answer;
        answer.contentType = "text/html";
        // With an empty argument the answer has no Date header, which leaves the screens without a
        // current day.
        if (!gmt.empty()) answer.headers.emplace_back("Date", gmt);
        // respondAlways serves every request to the time server, so each screen opened afterwards
        // reads this same clock.
        http->respondAlways("127.0.0.1:9", answer);
    }

    // Every device shares kSn and the name, so only the model varies between the cars built here.
    // Their nowtime equals the scripted clock.
    static std::shared_ptr<Car> device(const std::string& model = "RI02D") {
        return carWith({{Car::sn, kSn}, {Car::tName, "小电驴"}, {Car::model, model},
                        {Car::nowtime, "2015/03/01 10:00:00"}});
    }
    // The car and title are set before open(), so the first request, made as the screen appears,
    // already has both.
    template <class Screen>
    std::shared_ptr<Screen> openReplay(const std::string& title, std::shared_ptr<Car> car = device()) {
        auto screen = std::make_shared<Screen>();
        screen->setCar(std::move(car));
        screen->setTitle(title);
        return open(screen);
    }

    // The selReplayB requests sent, as their queries.
    std::vector<std::string> replayQueries() const {
        std::vector<std::string> queries;
        // Only requests to selReplayB are collected. Any other call the screen makes is left out.
        for (const auto& request : http->requestsTo("selReplayB")) queries.push_back(request.query);
        return queries;
    }
    // The coordinates are fixed. Passing extra replaces the default speed element, so a call with
    // other elements leaves spe out.
    static std::string point(const std::string& gpstime, const std::string& extra = "<spe>30</spe>") {
        return "<item><gpstime>" + gpstime + "</gpstime><lat>22.5</lat><lon>113.9</lon>" + extra + "</item>";
    }
    static support::Answer track(const std::string& result, const std::string& items) {
        return {200, "text/xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?><GPS><result>" + result + "</result>" + items + "</GPS>"};
    }
    static support::Answer points(int n) {
        std::string items;
        // The index is appended after a literal 0. For n up to 10, the times run 08:00:00 to
        // 08:00:09, one second apart.
        for (int i = 0; i < n; ++i) items += point("2015/03/01 08:00:0" + std::to_string(i));
        return track("1", items);
    }

    static support::Answer answerOf(const std::vector<Pt>& pts) {
        std::string items;
        for (const auto& p : pts) {
            // Every field of each Pt is written with mil fixed at 0, in one fixed element order.
            items += "<item><spe>" + p.spe + "</spe><dir>" + p.dir + "</dir><gpstime>" + p.gpstime +
                     "</gpstime><lat>" + p.lat + "</lat><lon>" + p.lon + "</lon><nowtime>" + p.nowtime +
                     "</nowtime><mil>0</mil><type>" + p.type +
                     "</type><address>" + p.address + "</address></item>";
        }
        return track("1", items);
    }
    // n points one minute apart, each 0.01 degrees north of the one before.
    static std::vector<Pt> walk(int n) {
        std::vector<Pt> pts;
        for (int i = 0; i < n; ++i) {
            char time[32];
            // i = 3 gives "2015/03/01 08:03:00".
            std::snprintf(time, sizeof time, "2015/03/01 08:%02d:00", i);
            Pt pt;
            pt.gpstime = time;
            // std::to_string prints six decimals, so i = 3 gives "22.530000".
            pt.lat = std::to_string(22.5 + 0.01 * i);
            pts.push_back(pt);
        }
        return pts;
    }
    template <class Screen>
    std::shared_ptr<Screen> replaying(const std::vector<Pt>& pts) {
        // HistoryVC gets the default device. Any other screen gets a ZE03Dudiz car so the lurk
        // twin opens with a model it takes.
        auto screen = std::is_same_v<Screen, HistoryVC> ? openReplay<Screen>("今日回放")
                                                         : openReplay<Screen>("今日回放", device("ZE03Dudiz"));
        // The first request is answered at once, so the returned screen has already drawn the
        // track.
        EXPECT_TRUE(answer(answerOf(pts)));
        return screen;
    }

    static std::shared_ptr<platform::ui::CustomDialog> topDialog() {
        auto dialogs = platform::ui::CustomDialog::visibleDialogs();
        // The last visible dialog counts as the top one. The result is null when none is showing.
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    static std::shared_ptr<platform::ui::AlertView> topAlert() {
        auto alerts = platform::ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    void pressDialog(const std::string& title) {
        // Fails when no dialog is up or it has no button with this title. The loop then runs so
        // the button's effects land before the next check.
        ASSERT_TRUE(topDialog() && topDialog()->pressButton(title)) << title;
        loop->runUntilIdle();
    }
    static bool overlayShown() { return platform::ui::GifHud::current() != nullptr; }
};

}  // namespace tracker
