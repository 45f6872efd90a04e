/*
 * Sets up the platform for registration-form tests: in-memory preferences and keychain, settings
 * with the SOAP address and web key, a fixed list of network interfaces, and a navigation stack on
 * the key window. open() pushes a form and runs the loop. field() and rowField() find text fields
 * by placeholder or by table row, and fill() types into rows found by placeholder. soapAnswer()
 * builds a response envelope for a method name. The destructor fails whatever request is still
 * pending, drains the loop and installs empty globals in place of everything the fixture
 * installed, so the next test starts from nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/RegisterVC.h"
#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Settings.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"

namespace tracker {

// A registration form on a navigation stack above a stand-in login screen, with in-memory
// stores, a scripted SOAP route on loopback and a known set of network interfaces.
class RegisterVCFixture : public support::KeyWindowFixture {
protected:
    static constexpr const char* kWebKey = "K3yForT3stsOnly12345";

    RegisterVCFixture() {
        platform::installPreferences(prefs);
        platform::installKeychain(keychain);
        platform::Settings values;
        values.set("soap_url", "http://127.0.0.1:8089");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        // Order matters: a loopback entry, one without an IPv4 address, then wlan0 and eth0. The
        // tests expect wlan0's address as the first non-loopback IPv4 one. The last flag is set
        // only for lo.
        interfaces->interfaces = {{"lo", "127.0.0.1", std::nullopt, true},
                                  {"v6only", std::nullopt, std::nullopt, false},
                                  {"wlan0", "192.0.2.7", std::nullopt, false},
                                  {"eth0", "198.51.100.9", std::nullopt, false}};
        platform::kits::installDeviceInfo(interfaces);
        // A plain root gives the pushed form something beneath it, and popToRoot returns there.
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
    }
    ~RegisterVCFixture() override {
        // A request keeps itself until it is answered: answer what the test left waiting.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        // The globals are emptied after the loop is drained, so late callbacks still find them
        // installed.
        platform::installPreferences(nullptr);
        platform::installKeychain(nullptr);
        platform::installSettings(platform::Settings());
        platform::kits::installDeviceInfo(nullptr);
        platform::net::installHttp(nullptr);
    }

    template <class Form>
    std::shared_ptr<Form> open(std::shared_ptr<Form> form) {
        nav->pushViewController(form, false);
        loop->runUntilIdle();
        return form;
    }

    std::shared_ptr<platform::ui::TextField> field(const std::string& placeholder) {
        // Null when no view shows that text or the view found is not a TextField.
        return std::dynamic_pointer_cast<platform::ui::TextField>(driver.findByText(placeholder));
    }

    // Looks at the cell in section 0 at the given row and returns the first TextField in its
    // content view, or null if there is none.
    static std::shared_ptr<platform::ui::TextField> rowField(RegisterVC& form, int row) {
        auto cell = form.registerTView()->cellForRowAtIndexPath({0, row});
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) return field;
        }
        return nullptr;
    }

    // Types each text into its row, as a user does: tap, type, leave.
    void fill(const std::vector<std::pair<std::string, std::string>>& rows) {
        // ASSERT in this void helper only leaves fill. The placeholder is streamed so the failure
        // names the row that could not be typed into.
        for (const auto& [placeholder, text] : rows) ASSERT_TRUE(driver.typeText(field(placeholder), text)) << placeholder;
    }

    static std::string soapAnswer(const std::string& method, const std::string& result) {
        // For method M the result text is wrapped in MResult inside MResponse inside the SOAP
        // body.
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
               method + "Response xmlns=\"http://tempuri.org/\"><" + method + "Result>" + result + "</" + method +
               "Result></" + method + "Response></soap:Body></soap:Envelope>";
    }

    std::string bannerText() const {
        auto banner = platform::ui::Banner::current();
        return banner ? banner->text() : std::string();
    }

    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::MemoryKeychain> keychain = std::make_shared<platform::MemoryKeychain>();
    std::shared_ptr<platform::kits::FixedDeviceInfo> interfaces = std::make_shared<platform::kits::FixedDeviceInfo>();
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<platform::ui::NavigationController> nav;
    platform::ui::UiDriver driver;
};

}  // namespace tracker
