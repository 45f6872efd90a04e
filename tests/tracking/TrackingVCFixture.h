#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CarOf.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "tracking/TrackingVC.h"

namespace tracker::testing_tracking {

constexpr const char* kWebKey = "0123456789abcdefghij";
constexpr const char* kCarSn = "358000000000001";
constexpr const char* kGivenSn = "358000000000009";

// One item of a live answer: a device driving east with a fix; tags in `more` come first, so they
// win over those defaults.
inline std::string liveItem(const std::string& lat, const std::string& lon, const std::string& more = {}) {
    return "<item>" + more + "<tname>粤B1</tname><sn>" + std::string(kCarSn) + "</sn><lat>" + lat + "</lat><lon>" + lon +
           "</lon><model>GT06</model><carimg>101.png</carimg><dir>90</dir><spe>40</spe><stoptime>0</stoptime>"
           "<carstate>行驶</carstate><jzstate>0</jzstate><gpstime>2015/06/01 08:00:00</gpstime>"
           "<nowtime>2015/06/01 08:00:10</nowtime><address>深圳</address></item>";
}

inline support::Answer gps(const std::string& result, const std::string& items = {}) {
    return {200, "text/xml", "<GPS><result>" + result + "</result>" + items + "</GPS>"};
}

// The tracking screen pushed over a stand-in root screen, with the scripted transport, in-memory
// preferences and the manual clock. SOAP requests go to a host of their own.
class TrackingVCFixture : public support::KeyWindowFixture {
protected:
    static constexpr const char* kSoapHost = "127.0.0.1:9090";

    TrackingVCFixture() {
        http = support::ScriptedHttp::install();
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8080");
        values.set("soap_url", std::string("http://") + kSoapHost);
        values.set("service_namespace", "http://tempuri.org/");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        platform::installPreferences(prefs);
        prefs->set("RID", "1");
        window->setRootViewController(nav);
    }
    ~TrackingVCFixture() override {
        // Requests still waiting hold their screens until they end.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        platform::installSettings(platform::Settings());
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::ui::installScreen(platform::ui::Screen());
    }

    // Pushes the screen for a car at (22.5, 113.9); the load's live request and the road-state
    // request are then waiting, and the appearance's live request goes at the next turn.
    void open(std::shared_ptr<Car> car = nullptr) {
        if (!car) car = carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}});
        tracking->setCar(car);
        nav->pushViewController(tracking, false);
    }

    // Answers the oldest waiting live request, or the next refresh's, and runs what it causes.
    void answerLive(const support::Answer& answer) {
        if (!http->answerPending("selTerGZ", answer)) {
            loop->advance(TrackingVC::kRefreshInterval);
            ASSERT_TRUE(http->answerPending("selTerGZ", answer));
        }
        loop->runUntilIdle();
    }
    std::size_t liveRequests() const { return http->requestsTo("selTerGZ").size(); }

    // What the map shows.
    bool markerShown() const { return mapHas(tracking->pointAnnotation()); }
    bool mapHas(const std::shared_ptr<platform::map::Annotation>& a) const {
        if (!a) return false;
        for (const auto& shown : tracking->mapView()->annotations()) {
            if (shown == a) return true;
        }
        return false;
    }
    std::shared_ptr<platform::map::AnnotationView> viewOf(const std::shared_ptr<platform::map::Annotation>& a) const {
        return a ? tracking->mapView()->viewForAnnotation(*a) : nullptr;
    }

    static std::optional<std::string> bannerText() {
        auto banner = platform::ui::Banner::current();
        return banner ? std::optional(banner->text()) : std::nullopt;
    }
    static std::size_t alertCount() { return platform::ui::AlertView::visibleAlerts().size(); }

    std::shared_ptr<support::ScriptedHttp> http;
    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(root);
    std::shared_ptr<TrackingVC> tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
};

}  // namespace tracker::testing_tracking
