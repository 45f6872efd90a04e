#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Coordinate.h"
#include "platform/kits/LocationManagerDelegate.h"
#include "platform/kits/PhoneLocationListener.h"

namespace platform::kits {

enum class LocationAccuracy { Best, NearestTenMeters, HundredMeters, Kilometer };

// The phone's location manager: asks for permission to locate and, while updating, reports the
// phone's positions and failed fixes to its delegate (held weakly); every change of permission is
// reported whether updating or not. Starting reports on the main loop: a refusal when access is
// denied, else the position already known. Made with std::make_shared.
class LocationManager : public PhoneLocationListener, public std::enable_shared_from_this<LocationManager> {
public:
    // The phone's settings page for location services.
    static constexpr std::string_view kLocationSettingsURL = "prefs:root=LOCATION_SERVICES";

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> d);

    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();
    static AuthorizationStatus authorizationStatus();

    LocationAccuracy desiredAccuracy() const { return accuracy_; }
    void setDesiredAccuracy(LocationAccuracy a) { accuracy_ = a; }

    void startUpdatingLocation();
    void stopUpdatingLocation() { updating_ = false; }
    bool isUpdatingLocation() const { return updating_; }
    // The last position reported.
    std::optional<Coordinate> location() const { return location_; }

    // Opens the phone's settings page for location services.
    static bool openLocationSettings();

private:
    void listen();
    void reportStart();
    void phonePositionChanged() override;
    void phoneLocationFailed(LocationError error) override;
    void authorizationChanged(AuthorizationStatus status) override;

    std::weak_ptr<LocationManagerDelegate> delegate_;
    LocationAccuracy accuracy_ = LocationAccuracy::Best;
    bool updating_ = false;
    std::optional<Coordinate> location_;
};

}  // namespace platform::kits
