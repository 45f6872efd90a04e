#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CarOf.h"
#include "TrackingVCFixture.h"
#include "app/CustomTabBar.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/kits/PhoneLocation.h"
#include "platform/map/StraightRoutePlanner.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "support/ScriptedRoutePlanner.h"
#include "tracking/OtherTrackVC.h"

namespace tracker::testing_tracking {

constexpr const char* kTabSn = "868120002000001";

// One item of the tab's live answer; tags in `more` come first, so they win over the defaults.
inline std::string tabItem(const std::string& more = {}) {
    return "<item>" + more + "<tname>新日电动车</tname><sn>" + std::string(kTabSn) +
           "</sn><lat>22.55</lat><lon>113.96</lon><model>GT02D电动车</model><ctrl>3</ctrl><stat>33</stat>"
           "<vol>48.2</vol><spe>25</spe><stoptime>0</stoptime><carstate>行驶</carstate><lbs>0</lbs>"
           "<gpstime>2015/06/01 08:00:00</gpstime><address>深圳市南山区</address><mil>12.5公里</mil>"
           "<energy>40公里</energy></item>";
}

// The tab as the container's first tab, pushed over a root screen, with the scripted transport,
// the phone's location stand-in, a scripted route planner and the manual clock.
class OtherTrackVCFixture : public support::KeyWindowFixture {
protected:
    static constexpr platform::Coordinate kPhone{22.54, 113.95};

    OtherTrackVCFixture() {
        http = support::ScriptedHttp::install();
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8080");
        values.set("web_key", "0123456789abcdefghij");
        platform::installSettings(std::move(values));
        platform::installPreferences(prefs);
        platform::kits::installPhoneLocation(phone);
        phone->setAuthorizationStatus(platform::kits::AuthorizationStatus::AuthorizedWhenInUse);
        phone->setPosition(kPhone);
        platform::map::installRoutePlanner(planner);
        platform::ui::controllerRegistry().registerClass<OtherTrackVC>("OtherTrackVC");
        window->setRootViewController(nav);
    }
    ~OtherTrackVCFixture() override {
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        platform::installSettings(platform::Settings());
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::map::installRoutePlanner(std::make_shared<platform::map::StraightRoutePlanner>());
        platform::kits::installPhoneLocation(std::make_shared<platform::kits::PhoneLocation>());
    }

    static std::shared_ptr<Car> device(const std::string& model = "GT02D电动车") {
        return carOf({{Car::sn, kTabSn}, {Car::model, model}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}});
    }

    // Opens the container for the device; the tab loads and appears.
    void open(std::shared_ptr<Car> car = device()) {
        container = std::make_shared<CustomTabBar>(std::move(car), "42", std::vector<std::shared_ptr<Car>>{}, 1);
        nav->pushViewController(container, false);
        loop->runUntilIdle();
        tab = std::dynamic_pointer_cast<OtherTrackVC>(container->viewControllers().at(0));
        ASSERT_TRUE(tab);
    }

    // Answers every waiting live request and runs what it causes.
    void answerAll(const support::Answer& answer) {
        while (http->answerPending("selTerGZ", answer)) {
        }
        loop->runUntilIdle();
    }
    std::size_t liveRequests() const { return http->requestsTo("selTerGZ").size(); }

    bool markerShown() const {
        for (const auto& shown : tab->mapView()->annotations()) {
            if (shown == tab->pointAnnotation()) return true;
        }
        return false;
    }

    // The controls shown only while the map is expanded.
    std::vector<std::shared_ptr<platform::ui::View>> mapControls() const {
        return {tab->segment(), tab->btnPlus(), tab->btnMinus(), tab->locationbtn()};
    }

    // The tab's timers on the loop: the refresh, when one is valid.
    bool refreshRunning() const { return tab->timer() && tab->timer()->isValid(); }

    std::shared_ptr<support::ScriptedHttp> http;
    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::kits::PhoneLocation> phone = std::make_shared<platform::kits::PhoneLocation>();
    std::shared_ptr<support::ScriptedRoutePlanner> planner = std::make_shared<support::ScriptedRoutePlanner>();
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<CustomTabBar> container;
    std::shared_ptr<OtherTrackVC> tab;
    platform::ui::UiDriver driver;
};

}  // namespace tracker::testing_tracking
