/*
 * Launches the app: a window of the screen's bounds, the map kit started with a key from the
 * settings, and a navigation stack rooted at the login screen. URLs that the kits open reach the
 * payment kit, and its result is only logged. The badge is cleared on background and foreground
 * changes.
 */
#include "app/AppDelegate.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/kits/PaymentKit.h"
#include "platform/ui/Screen.h"

namespace tracker {

bool AppDelegate::applicationDidFinishLaunchingWithOptions() {
    window_ = std::make_shared<platform::ui::Window>(platform::ui::screen().bounds());
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The opener holds the delegate weakly; once the delegate is gone, the URL still reaches the
    // payment kit, but with no result callback.
    platform::kits::installApplicationOpener([weak](const std::string& url) {
        if (auto me = weak.lock()) {
            me->applicationOpenURLSourceApplicationAnnotation(url, "payment kit");
        } else {
            platform::kits::paymentKit().processOrderWithPaymentResult(url, nullptr);
        }
    });

    mapManager_ = &platform::kits::mapKit();
    // A failed start is only logged, and the launch goes on.
    if (!mapManager_->start(platform::settings().secret("map_access_key"), weak_from_this())) {
        platform::log("manager start failed!");
    }

    window_->setBackgroundColor(platform::ui::Color::white());
    logonVC_ = std::make_shared<LogonVC>();
    navigationController_ = std::make_shared<platform::ui::NavigationController>(logonVC_);
    window_->setRootViewController(navigationController_);
    window_->makeKeyAndVisible();
    platform::kits::phoneServices().setStatusBarStyle(platform::kits::StatusBarStyle::LightContent);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { platform::kits::phoneServices().setApplicationIconBadgeNumber(0); }

void AppDelegate::applicationWillEnterForeground() {
    auto& phone = platform::kits::phoneServices();
    phone.setApplicationIconBadgeNumber(0);
    // Coming to the foreground also cancels all pending local notifications.
    phone.cancelAllLocalNotifications();
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(const std::string& url,
                                                                 const std::string& /*sourceApplication*/) {
    platform::kits::paymentKit().processOrderWithPaymentResult(url, [](const platform::kits::PaymentResult& result) {
        std::string text = "result = {";
        // Each pair is appended as " key = value;", so {code: a} logs "result = { code = a; }".
        for (const auto& [key, value] : result) text += " " + key + " = " + value + ";";
        platform::log(text + " }");
    });
    return true;
}

}  // namespace tracker
