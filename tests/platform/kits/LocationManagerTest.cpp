#include "platform/kits/LocationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneLocation.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/kits/PhoneServicesStandin.h"

namespace platform::kits {
namespace {

class RecordingManagerDelegate : public LocationManagerDelegate {
public:
    void didUpdateLocations(LocationManager&, const std::vector<Coordinate>& l) override {
        log.push_back("position " + std::to_string(l.back().latitude));
    }
    void didFailWithError(LocationManager&, LocationError e) override {
        log.push_back("failed " + std::to_string(static_cast<int>(e)));
    }
    void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus s) override {
        log.push_back("status " + std::to_string(static_cast<int>(s)));
    }
    std::vector<std::string> log;
};

class LocationManagerTest : public ::testing::Test {
protected:
    LocationManagerTest() {
        installMainLoop(loop);
        installPhoneLocation(phone);
        manager->setDelegate(delegate);
    }
    ~LocationManagerTest() override { installPhoneLocation(std::make_shared<PhoneLocation>()); }

    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    std::shared_ptr<PhoneLocation> phone = std::make_shared<PhoneLocation>();
    std::shared_ptr<LocationManager> manager = std::make_shared<LocationManager>();
    std::shared_ptr<RecordingManagerDelegate> delegate = std::make_shared<RecordingManagerDelegate>();
};

TEST_F(LocationManagerTest, AGrantedManagerReportsPositionsAndFailuresOnlyWhileUpdating) {
    phone->setPosition(Coordinate{22.5, 113.9});
    manager->requestAlwaysAuthorization();
    manager->requestWhenInUseAuthorization();  // decided already: no change
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    phone->fail(LocationError::Network);  // not updating yet
    manager->startUpdatingLocation();
    loop->runUntilIdle();
    phone->setPosition(Coordinate{22.6, 113.9});
    for (auto e : {LocationError::LocationUnknown, LocationError::Denied, LocationError::Network}) phone->fail(e);
    manager->stopUpdatingLocation();
    phone->setPosition(Coordinate{22.7, 113.9});
    phone->fail(LocationError::LocationUnknown);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 3", "position 22.500000", "position 22.600000",
                                                       "failed 0", "failed 1", "failed 2"}));
    EXPECT_EQ(manager->location(), (Coordinate{22.6, 113.9}));
}

TEST_F(LocationManagerTest, ADeniedStartFailsAndEveryPermissionChangeIsToldEvenWhenStopped) {
    phone->setPosition(Coordinate{22.5, 113.9});
    phone->setAuthorizationStatus(AuthorizationStatus::Denied);
    manager->requestAlwaysAuthorization();  // the user said no before: no prompt, no change
    manager->startUpdatingLocation();
    loop->runUntilIdle();
    phone->setPosition(Coordinate{22.6, 113.9});  // no position reaches a refused application
    manager->stopUpdatingLocation();
    phone->setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    phone->setAuthorizationStatus(AuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 2", "failed 1", "status 4", "status 3"}));
    EXPECT_FALSE(manager->location());

    auto services = std::make_shared<PhoneServicesRecorder>();
    installPhoneServices(services);
    EXPECT_TRUE(LocationManager::openLocationSettings());
    EXPECT_EQ(services->asked(), (std::vector<std::string>{"open prefs:root=LOCATION_SERVICES"}));
    installPhoneServices(std::make_shared<PhoneServicesStandin>());
}

}  // namespace
}  // namespace platform::kits
