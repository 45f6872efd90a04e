/*
 * Checks that a started location service reports the installed phone's position and heading to its
 * delegate through the main loop, and that a stopped one reports nothing. The test installs a
 * manual-clock loop and a phone location, then starts the service, turns the loop, stops the
 * service and changes the phone. The delegate's log must hold only the reports made while the
 * service was started, in order.
 */
#include "platform/map/LocationService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneLocation.h"

namespace platform::map {
namespace {

// Writes each delegate call into the log as a short string, so the test can compare the whole
// order of reports at once.
class RecordingLocationDelegate : public LocationServiceDelegate {
public:
    void willStartLocatingUser() override { log.push_back("start"); }
    void didUpdateUserLocation(const UserLocation& l) override {
        // Dereferences the location and heading without checking them, so this delegate relies on
        // the service sending them set.
        log.push_back("position " + std::to_string(l.location->latitude));
    }
    void didUpdateUserHeading(const UserLocation& l) override { log.push_back("heading " + std::to_string(*l.heading)); }
    std::vector<std::string> log;
};

TEST(LocationServiceTest, AStartedServiceFollowsThePhoneAndAStoppedOneIsSilent) {
    auto loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    installMainLoop(loop);
    auto phone = std::make_shared<kits::PhoneLocation>();
    kits::installPhoneLocation(phone);
    phone->setPosition(Coordinate{22.5, 113.9});
    phone->setHeading(90);

    auto service = std::make_shared<LocationService>();
    auto delegate = std::make_shared<RecordingLocationDelegate>();
    service->setDelegate(delegate);
    service->start();
    EXPECT_TRUE(delegate->log.empty());  // told on the loop, as the kit does
    // Turning the loop delivers "start", then the first position 22.5, then heading 90.
    loop->runUntilIdle();
    phone->setPosition(Coordinate{22.6, 113.9});
    // The service's userLocation follows the phone at once and keeps the heading of 90 that was
    // set earlier.
    EXPECT_EQ(service->userLocation(), (UserLocation{Coordinate{22.6, 113.9}, 90}));
    service->stop();
    // Changes made after stop must not be reported: neither heading 180 nor position 22.7 appears
    // in the expected log.
    phone->setHeading(180);
    phone->setPosition(Coordinate{22.7, 113.9});
    // A start and stop before the loop turns tells nothing.
    service->start();
    service->stop();
    loop->runUntilIdle();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"start", "position 22.500000", "heading 90.000000",
                                                       "position 22.600000"}));
    // Installs a fresh phone location so this test's position and heading do not carry into other
    // tests.
    kits::installPhoneLocation(std::make_shared<kits::PhoneLocation>());
}

}  // namespace
}  // namespace platform::map
