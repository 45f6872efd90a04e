#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/LogonVC.h"
#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/Banner.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"

namespace tracker::testing {

// The login screen at the root of a navigation stack on the key window, with in-memory
// preferences and keychain and the scripted transport. show() puts it on screen, so a test can
// prepare the stored state first.
class LogonVCTestFixture : public support::KeyWindowFixture {
protected:
    static constexpr const char* kWebKey = "0123456789abcdefghij";

    LogonVCTestFixture() {
        platform::Settings settings;
        settings.set("web_key", kWebKey);
        settings.set("login_domain", "demo-domain");
        platform::installSettings(settings);
        platform::installPreferences(prefs);
        platform::installKeychain(keychain);
    }
    ~LogonVCTestFixture() override {
        // Requests the opened screens still wait for hold those screens until they end.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        platform::ui::GifHud::dismiss();
        platform::ui::installScreen(platform::ui::Screen{});
    }

    void show() {
        nav = std::make_shared<platform::ui::NavigationController>(logon);
        window->setRootViewController(nav);
        loop->runUntilIdle();
    }

    // Types into both fields and taps the login button, as a user does.
    void logIn(const std::string& name, const std::string& password) {
        platform::ui::UiDriver driver;
        driver.typeText(logon->userNameTF(), name);
        driver.typeText(logon->passwordTF(), password);
        driver.tap(logon->loginBtn());
    }

    static std::string gps(const std::string& result, const std::string& items = "") {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><GPS><result>" + result + "</result>" + items + "</GPS>";
    }
    static std::string loginItem(const std::string& vid) {
        return "<item><vid>" + vid + "</vid><domain>d</domain><rid>9</rid><isroad>0</isroad><permision>2</permision>"
               "<wxbd>1</wxbd></item>";
    }
    static support::Answer xml(const std::string& body) { return support::Answer(200, "text/xml", body); }

    std::string bannerText() const {
        auto banner = platform::ui::Banner::current();
        return banner ? banner->text() : "";
    }
    bool hudShown() const { return platform::ui::GifHud::current() != nullptr; }

    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::MemoryKeychain> keychain = std::make_shared<platform::MemoryKeychain>();
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<LogonVC> logon = std::make_shared<LogonVC>();
    std::shared_ptr<platform::ui::NavigationController> nav;
};

}  // namespace tracker::testing
