#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Coordinate.h"
#include "platform/kits/LocationStatus.h"
#include "platform/kits/PhoneLocationListener.h"

namespace platform::kits {

// The phone's location hardware and its permission: where the phone is, where it points, and
// whether the application may know. The location managers and the map kit's user-location
// services listen to it. Tests (and the program, from its settings) move the phone, fail a fix
// or change the permission; every change is told to the listeners at once. Main loop only.
class PhoneLocation {
public:
    std::optional<Coordinate> position() const { return position_; }
    void setPosition(std::optional<Coordinate> p);
    std::optional<double> heading() const { return heading_; }
    void setHeading(std::optional<double> degrees);
    // A failed fix, told to the listeners.
    void fail(LocationError error);

    AuthorizationStatus authorizationStatus() const { return status_; }
    // The user's choice (in the prompt or the settings page), told to the listeners.
    void setAuthorizationStatus(AuthorizationStatus s);
    // The application's request: the user grants it when nothing was decided yet.
    void requestAuthorization(AuthorizationStatus wanted);
    bool isAuthorized() const {
        return status_ == AuthorizationStatus::AuthorizedAlways || status_ == AuthorizationStatus::AuthorizedWhenInUse;
    }

    // Held weakly; a listener that has gone is dropped.
    void addListener(const std::weak_ptr<PhoneLocationListener>& listener);

private:
    template <class Call>
    void tell(Call call);

    std::optional<Coordinate> position_;
    std::optional<double> heading_;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    std::vector<std::weak_ptr<PhoneLocationListener>> listeners_;
};

// The installed phone location: unless installed, one at the setting phone_location (none
// when it is empty), nothing decided yet.
PhoneLocation& phoneLocation();
void installPhoneLocation(std::shared_ptr<PhoneLocation> location);

}  // namespace platform::kits
