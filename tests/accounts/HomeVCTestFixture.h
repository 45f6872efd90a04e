/*
 * Fixture and XML builders for the HomeVC tests. The constructor installs a scripted HTTP
 * transport, settings that point the service host and SOAP URL at a local address, and in-memory
 * preferences holding kUserId, and it roots the window at a navigation controller. Tests call open
 * to push the list, which leaves its first list request waiting, then answerList to reply and run
 * the event loop. Helpers read the top alert, the current banner and toast, and the navigation
 * stack. Teardown fails any waiting requests and reinstalls empty settings and fresh preferences.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/HomeVC.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"

namespace tracker::testing_home {

// Installed as the web_key setting.
constexpr const char* kWebKey = "0123456789abcdefghij";
// Stored under "UserID"; pushed screens are expected to carry it as userID1.
constexpr const char* kUserId = "1001";

// One device of a list answer.
struct Device {
    std::string name;
    // Defaults give a moving GT06 device, whose row opens TrackingVC.
    std::string carstate = "行驶";
    std::string model = "GT06";
};

// Names run "车0" to "车(n-1)"; n of zero or less gives an empty fleet.
inline std::vector<Device> fleet(int n) {
    std::vector<Device> devices;
    for (int i = 0; i < n; ++i) devices.push_back({"车" + std::to_string(i)});
    return devices;
}

// A "selTerList" answer.
inline std::string listAnswer(const std::string& result, const std::vector<Device>& devices) {
    // Each item's sn and version carry its index: item 2 gets sn "358000000002" and version "v2".
    // From item 10 on, the sn grows to 13 digits.
    std::string xml = "<GPS><result>" + result + "</result>";
    int i = 0;
    for (const auto& d : devices) {
        xml += "<item><tname>" + d.name + "</tname><sn>35800000000" + std::to_string(i) + "</sn><versions>v" +
               std::to_string(i) + "</versions><model>" + d.model + "</model><carstate>" + d.carstate +
               "</carstate><address>深圳</address></item>";
        ++i;
    }
    return xml + "</GPS>";
}

// A "getTerminalB" answer as the service sends it, its response in the service namespace.
inline std::string sortAnswer(const std::string& inner) {
    // The response element sits in the same namespace as the service_namespace setting installed
    // by the fixture.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<getTerminalBResponse xmlns=\"http://tempuri.org/\">" +
           inner + "</getTerminalBResponse></soap:Body></soap:Envelope>";
}

inline std::string terminalList(const std::vector<std::string>& names) {
    std::string xml = "<getTerminalBResult><TerminalList>";
    // Every terminal is given the state "行驶".
    for (const auto& name : names) xml += "<Terminal><tName>" + name + "</tName><carstate>行驶</carstate></Terminal>";
    return xml + "</TerminalList></getTerminalBResult>";
}

// The query of a form-route request as name -> value (values as escaped on the wire).
inline std::map<std::string, std::string> queryOf(const support::SentRequest& request) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    // Splits on '&', then on the first '=' of each piece; pieces without '=' are dropped, and a
    // repeated name keeps its last value. For example, "a=1&count=20" gives {a: "1", count: "20"}.
    while (start <= request.query.size()) {
        std::size_t end = request.query.find('&', start);
        if (end == std::string::npos) end = request.query.size();
        std::string pair = request.query.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return out;
}

// A device list pushed over a stand-in root screen, with the scripted transport, in-memory
// preferences holding the stored user id, and the manual clock.
class HomeVCFixture : public support::KeyWindowFixture {
protected:
    // The transport, settings and preferences are all installed before any test pushes the list,
    // so its first request sees them.
    HomeVCFixture() {
        http = support::ScriptedHttp::install();
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8080");
        values.set("soap_url", "http://127.0.0.1:8080/soap");
        values.set("service_namespace", "http://tempuri.org/");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        platform::installPreferences(prefs);
        prefs->set("UserID", kUserId);
        window->setRootViewController(nav);
    }
    // The drain loop's body is empty because answerPending itself fails one request per call; the
    // loop then runs once, and a fresh settings and preferences install keeps state from reaching
    // the next test.
    ~HomeVCFixture() override {
        // Requests still waiting hold their screens until they end.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        platform::installSettings(platform::Settings());
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
    }

    // Pushes the list with the handed devices; its first list request is then waiting.
    void open(int handed = 0, std::optional<std::string> wxbd = std::nullopt) {
        // The list starts with the id "handed-id" and handed cars named "旧0", "旧1" and so on; wxbd
        // is set only when one is given.
        home->setUserid("handed-id");
        std::vector<std::shared_ptr<Car>> list;
        for (int i = 0; i < handed; ++i) {
            auto car = std::make_shared<Car>();
            car->set(Car::tName, "旧" + std::to_string(i));
            list.push_back(car);
        }
        home->setHomeList(std::move(list));
        if (wxbd) home->setWxbd(wxbd);
        nav->pushViewController(home, false);
    }

    // Answers the oldest waiting list request and runs what it causes.
    void answerList(const std::string& body) {
        // A failed assert here returns only from this helper, so the calling test goes on after
        // recording the failure.
        ASSERT_TRUE(http->answerPending("selTerList", {200, "text/xml", body}));
        loop->runUntilIdle();
    }
    void answerList(const std::string& result, int devices) { answerList(listAnswer(result, fleet(devices))); }
    void answerList(const std::vector<Device>& devices) { answerList(listAnswer("1", devices)); }

    // After the pull the clock is moved on 2 seconds before the test goes on.
    void pullToRefresh() {
        ASSERT_TRUE(driver().pullToRefresh(home->homeTable()));
        loop->advance(std::chrono::seconds(2));
    }
    void loadMore() {
        ASSERT_TRUE(driver().loadMore(home->homeTable()));
        loop->advance(std::chrono::seconds(2));
    }

    std::vector<support::SentRequest> listRequests() const { return http->requestsTo("selTerList"); }
    // Reads "count" from the newest list request; map indexing gives an empty string when the
    // parameter is absent.
    std::string lastCount() const { return queryOf(listRequests().back())["count"]; }

    int shownRows() { return home->homeTable()->numberOfRowsInSection(0); }
    std::optional<std::string> bannerText() const {
        auto banner = platform::ui::Banner::current();
        return banner ? std::optional(banner->text()) : std::nullopt;
    }
    // The last visible alert, or null when none shows.
    std::shared_ptr<platform::ui::AlertView> topAlert() const {
        auto alerts = platform::ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    std::optional<std::string> toastText() const {
        auto toast = platform::ui::Toast::current();
        return toast ? std::optional(toast->text()) : std::nullopt;
    }
    // A new driver over the test window on each call.
    platform::ui::UiDriver driver() const { return platform::ui::UiDriver(window); }
    std::string topClass() const { return nav->topViewController()->className(); }

    // Set by the constructor to the transport it installs.
    std::shared_ptr<support::ScriptedHttp> http;
    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(root);
    // One list instance per test, pushed by open.
    std::shared_ptr<HomeVC> home = std::make_shared<HomeVC>();
};

}  // namespace tracker::testing_home
