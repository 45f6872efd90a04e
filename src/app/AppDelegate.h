#pragma once

#include <memory>
#include <string>

#include "accounts/LogonVC.h"
#include "platform/kits/MapKit.h"
#include "platform/kits/PhoneServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace tracker {

// The orientations a window allows, as bits.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 0,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 1,
    InterfaceOrientationMaskLandscapeLeft = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
};

// The application's delegate: starts the map kit, puts the login screen at the root of the one
// navigation stack and shows the window; later it only clears the badge on background and
// foreground changes and hands opening URLs to the payment kit. Made with std::make_shared, so
// that the map kit can hold it weakly as its general delegate.
class AppDelegate : public platform::kits::MapKitGeneralDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The launch steps; the launch options are not read. Answers true.
    bool applicationDidFinishLaunchingWithOptions();
    unsigned applicationSupportedInterfaceOrientationsForWindow() const { return InterfaceOrientationMaskPortrait; }
    platform::kits::StatusBarStyle preferredStatusBarStyle() const { return platform::kits::StatusBarStyle::LightContent; }
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Every URL goes to the payment kit unchanged; answers true.
    bool applicationOpenURLSourceApplicationAnnotation(const std::string& url, const std::string& sourceApplication);

    const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
    const std::shared_ptr<platform::ui::NavigationController>& navigationController() const {
        return navigationController_;
    }
    const std::shared_ptr<LogonVC>& logonVC() const { return logonVC_; }

private:
    platform::kits::MapKit* mapManager_ = nullptr;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<platform::ui::NavigationController> navigationController_;
    std::shared_ptr<LogonVC> logonVC_;
};

}  // namespace tracker
