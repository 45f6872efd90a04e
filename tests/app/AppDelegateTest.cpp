#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"
#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Settings.h"
#include "platform/kits/MapKitStandin.h"
#include "platform/kits/PaymentKitRecorder.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"

namespace tracker {
namespace {

using platform::kits::StatusBarStyle;

class AppDelegateTest : public support::KeyWindowFixture {
protected:
    AppDelegateTest() {
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::installKeychain(std::make_shared<platform::MemoryKeychain>());
        platform::kits::installMapKit(mapKit);
        platform::kits::installPaymentKit(paymentKit);
        platform::kits::installPhoneServices(phone);
        // Every test starts with a key the map kit accepts.
        useMapKey("ABCDEFGHIJKLMNOPQRSTUVWX");
    }
    ~AppDelegateTest() override {
        platform::kits::installMapKit(nullptr);
        platform::kits::installPaymentKit(nullptr);
        platform::kits::installPhoneServices(nullptr);
    }

    // Replaces all installed settings with one holding only the map access key.
    static void useMapKey(const std::string& key) {
        platform::Settings settings;
        settings.set("map_access_key", key);
        platform::installSettings(settings);
    }

    // Returns the launch hook's answer only after the loop has finished any work the launch
    // queued.
    bool launch() {
        const bool answer = delegate->applicationDidFinishLaunchingWithOptions();
        loop->runUntilIdle();
        return answer;
    }

    std::shared_ptr<platform::kits::MapKitStandin> mapKit = std::make_shared<platform::kits::MapKitStandin>();
    std::shared_ptr<platform::kits::PaymentKitRecorder> paymentKit =
        std::make_shared<platform::kits::PaymentKitRecorder>();
    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

TEST_F(AppDelegateTest, LaunchShowsTheLoginScreenAtTheRootOfTheOneStack) {
    ASSERT_TRUE(launch());
    const auto& window = delegate->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(platform::ui::Window::key(), window);
    EXPECT_EQ(window->backgroundColor(), platform::ui::Color::white());
    EXPECT_EQ(window->rootViewController(), delegate->navigationController());
    const auto& stack = delegate->navigationController()->viewControllers();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0], delegate->logonVC());
    // The login screen is the one root and is appearing.
    EXPECT_TRUE(delegate->logonVC()->isAppearing());
    // Launch asks the phone services for exactly one thing: a light status bar.
    EXPECT_EQ(phone->asked(), std::vector<std::string>{"status bar light"});
    EXPECT_TRUE(http->requests().empty()) << "nothing is asked of the service at launch";
}

TEST_F(AppDelegateTest, AMapKitThatWillNotStartIsOnlyLogged) {
    // Per the table, a 24-character letters-and-digits key starts the map kit. An empty key, a
    // 23-character key and a key with a dash do not.
    const std::pair<const char*, bool> cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWX", true}, {"0123456789abcdefghijKLMN", true}, {"", false},
        {"ABCDEFGHIJKLMNOPQRSTUVW", false}, {"ABCDEFGHIJKL-NOPQRSTUVWX", false}};
    for (const auto& [key, starts] : cases) {
        SCOPED_TRACE(key);
        useMapKey(key);
        // A fresh delegate and a fresh log capture for each key keep the cases apart.
        delegate = std::make_shared<AppDelegate>();
        platform::LogCapture log;
        ASSERT_TRUE(launch());
        EXPECT_EQ(mapKit->isStarted(), starts);
        // A refused start is only logged, and the login screen still shows.
        EXPECT_EQ(log.text().find("manager start failed!") != std::string::npos, !starts);
        EXPECT_EQ(delegate->navigationController()->topViewController(), delegate->logonVC());
    }
}

TEST_F(AppDelegateTest, BackgroundAndForegroundClearTheBadge) {
    launch();
    phone->setApplicationIconBadgeNumber(3);
    // Clearing after the setup call leaves only the delegate's own calls in asked.
    phone->clear();
    delegate->applicationDidEnterBackground();
    EXPECT_EQ(phone->asked(), std::vector<std::string>{"badge 0"});
    phone->setApplicationIconBadgeNumber(5);
    phone->clear();
    delegate->applicationWillEnterForeground();
    // Entering the foreground clears the badge and also cancels local notifications.
    EXPECT_EQ(phone->asked(), (std::vector<std::string>{"badge 0", "cancel local notifications"}));
    EXPECT_EQ(phone->applicationIconBadgeNumber(), 0);
}

TEST_F(AppDelegateTest, EveryOpeningURLGoesToThePaymentKitUnchanged) {
    launch();
    paymentKit->answer = platform::kits::PaymentResult{{"resultStatus", "9000"}};
    platform::LogCapture log;
    const std::string urls[] = {"trackerpay://safepay/?resultStatus=9000&memo=", "other-app://anything at all"};
    for (const auto& url : urls) {
        // Each URL is accepted, whatever its scheme or source.
        EXPECT_TRUE(delegate->applicationOpenURLSourceApplicationAnnotation(url, "com.example.wallet"));
    }
    // The payment kit gets both URLs unchanged and in order.
    EXPECT_EQ(paymentKit->urls(), std::vector<std::string>(std::begin(urls), std::end(urls)));
    // The payment kit's result is logged.
    EXPECT_NE(log.text().find("result = "), std::string::npos);
    // No screen is pushed in answer to a URL.
    EXPECT_EQ(delegate->navigationController()->viewControllers().size(), 1u);
}

TEST_F(AppDelegateTest, OnlyUprightPortraitWithALightStatusBar) {
    EXPECT_EQ(delegate->applicationSupportedInterfaceOrientationsForWindow(), InterfaceOrientationMaskPortrait);
    EXPECT_EQ(delegate->preferredStatusBarStyle(), StatusBarStyle::LightContent);
}

}  // namespace
}  // namespace tracker
