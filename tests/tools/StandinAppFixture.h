/*
 * Extends the service fixture by starting the app itself in the test process. The constructor
 * registers the screens and then runs the launch method, which leaves each test on the login
 * screen. top and bannerText read the navigation stack's top screen and the text of any banner
 * shown, or an empty string when there is none.
 */
#pragma once

#include <memory>
#include <string>

#include "StandinServiceFixture.h"
#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"

namespace tracker::testing {

// The program started in this process against the stand-in service, on its login screen.
class StandinAppFixture : public StandinServiceFixture {
protected:
    explicit StandinAppFixture(std::shared_ptr<platform::Clock> clock = std::make_shared<platform::SteadyClock>())
        : StandinServiceFixture(std::move(clock)) {
        // Screens are registered before launch so that the launch can find them.
        registerScreens(platform::ui::controllerRegistry());
        delegate->applicationDidFinishLaunchingWithOptions();
    }

    std::shared_ptr<platform::ui::ViewController> top() const {
        return delegate->navigationController()->topViewController();
    }
    static std::string bannerText() {
        auto banner = platform::ui::Banner::current();
        return banner ? banner->text() : "";
    }

    // Member initializers run before the constructor body, so the delegate already exists when
    // launch is called.
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

}  // namespace tracker::testing
