/*
 * Builds a test harness for device screens: each test gets in-memory preferences, recorded phone
 * services, settings that send both the SOAP and form routes to a loopback host, and a scripted
 * HTTP transport whose requests stay pending until a test answers them. A screen is pushed onto a
 * navigation controller above an opener, so popping to root leaves that opener on top. Helpers
 * build canned SOAP and form answers, sign values the way the jm parameter expects, and read back
 * which methods went out. Each answer is followed by running the loop, so screen callbacks have
 * finished before the test checks them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MemoryPreferences.h"
#include "platform/core/Settings.h"
#include "platform/kits/PhoneServices.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiDriver.h"
#include "service/records/Car.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "util/SystemUtil.h"

namespace tracker {

// A device screen on a navigation stack above a stand-in opener, with in-memory preferences,
// recorded phone services and a scripted transport on loopback for both routes.
class DeviceScreenFixture : public support::KeyWindowFixture {
protected:
    static constexpr const char* kWebKey = "K3yForT3stsOnly12345";

    // Services and settings are installed before any screen exists, because screens opened later
    // read them. The opener is the navigation root, so every screen a test opens sits one level
    // above it.
    DeviceScreenFixture() {
        platform::installPreferences(prefs);
        platform::kits::installPhoneServices(phone);
        platform::Settings values;
        values.set("soap_url", "http://127.0.0.1:8089/soap");
        values.set("service_host", "127.0.0.1:8089");
        values.set("service_namespace", "http://tempuri.org/");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        opener = std::make_shared<platform::ui::ViewController>();
        nav = std::make_shared<platform::ui::NavigationController>(opener);
        window->setRootViewController(nav);
    }
    ~DeviceScreenFixture() override {
        // A request keeps itself until it is answered: answer what the test left waiting.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        // This runs the failure callbacks of the answered requests while preferences, phone
        // services and settings are still installed. Only after that are they removed.
        loop->runUntilIdle();
        platform::installPreferences(nullptr);
        platform::kits::installPhoneServices(nullptr);
        platform::installSettings(platform::Settings());
        platform::net::installHttp(nullptr);
    }

    // The push is not animated and the loop runs until idle, so the screen has loaded its views
    // before the test inspects them.
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
        nav->pushViewController(screen, false);
        loop->runUntilIdle();
        return screen;
    }

    // Fields are set in the order given; any field left out keeps whatever a new Car holds.
    static std::shared_ptr<Car> carWith(const std::vector<std::pair<Car::Field, std::string>>& fields) {
        auto car = std::make_shared<Car>();
        for (const auto& [field, value] : fields) car->set(field, value);
        return car;
    }

    // The method name is used for both the Response and Result elements, in the same namespace as
    // service_namespace. For example, ("upChange", "1") gives <upChangeResponse
    // ...><upChangeResult>1</upChangeResult>. The result is inserted without escaping, so callers
    // can pass XML such as a <Terminal> element.
    static std::string soapAnswer(const std::string& method, const std::string& result) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
               method + "Response xmlns=\"http://tempuri.org/\"><" + method + "Result>" + result + "</" + method +
               "Result></" + method + "Response></soap:Body></soap:Envelope>";
    }
    static support::Answer soap(const std::string& method, const std::string& result) {
        return {200, "text/xml", soapAnswer(method, result)};
    }
    // This is the form-route answer shape: the result code is wrapped in <GPS><result>.
    static support::Answer gps(const std::string& result) {
        return {200, "text/xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><GPS><result>" + result + "</result></GPS>"};
    }
    static support::Answer failing() { return support::Answer::failing(platform::net::FailureKind::ConnectFailed); }

    // Answers the oldest waiting request; false when none waits.
    bool answer(const support::Answer& answer) {
        // The loop runs whether or not a request was answered, so any work the answer queued has
        // finished before the return.
        const bool answered = http->answerPending("", answer);
        loop->runUntilIdle();
        return answered;
    }

    // The SOAP methods and form-route methods sent, in order.
    std::vector<std::string> sentMethods() const {
        // A GET names its method between "/gpsAPI.asmx/" (13 characters) and '?':
        // ".../gpsAPI.asmx/upTerInfo?t_id=7" gives "upTerInfo". A POST names it after
        // "<soap:Body><" (12 characters), up to the first space or '>': "<soap:Body><upChange
        // xmlns=..." gives "upChange".
        std::vector<std::string> methods;
        for (const auto& request : http->requests()) {
            if (request.method == "GET") {
                const auto start = request.url.find("/gpsAPI.asmx/") + 13;
                methods.push_back(request.url.substr(start, request.url.find('?') - start));
            } else {
                const auto body = request.body.find("<soap:Body><");
                const auto start = body == std::string::npos ? 0 : body + 12;
                methods.push_back(request.body.substr(start, request.body.find_first_of(" >", start) - start));
            }
        }
        return methods;
    }

    // This is the SHA-1 of the subject joined to the web key by '&'. For example, jm("7") hashes
    // "7&" followed by kWebKey. Tests compare it with the jm value a screen sends.
    static std::string jm(const std::string& subject) { return SystemUtil::sha1(subject + "&" + kWebKey); }

    // Returns an empty string when no banner shows, so expected values of "" mean no banner.
    std::string bannerText() const {
        auto banner = platform::ui::Banner::current();
        return banner ? banner->text() : std::string();
    }

    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
    // The transport is installed when the fixture is constructed, and the destructor uninstalls it
    // last.
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<platform::ui::ViewController> opener;
    std::shared_ptr<platform::ui::NavigationController> nav;
    platform::ui::UiDriver driver;
};

}  // namespace tracker
