/*
 * Connects the shared phone location source to one manager's delegate. The manager registers
 * itself as a listener whenever a delegate is set, permission is requested or updating starts.
 * Positions and failures reach the delegate only while updating; permission changes reach it
 * always.
 */
#include "platform/kits/LocationManager.h"

#include <string>

#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneLocation.h"
#include "platform/kits/PhoneServices.h"

namespace platform::kits {

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> d) {
    delegate_ = std::move(d);
    listen();
}

// weak_from_this is empty unless the manager is owned by a shared_ptr, as make_shared ensures.
void LocationManager::listen() { phoneLocation().addListener(weak_from_this()); }

void LocationManager::requestAlwaysAuthorization() {
    listen();
    phoneLocation().requestAuthorization(AuthorizationStatus::AuthorizedAlways);
}

void LocationManager::requestWhenInUseAuthorization() {
    listen();
    phoneLocation().requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse);
}

AuthorizationStatus LocationManager::authorizationStatus() { return phoneLocation().authorizationStatus(); }

void LocationManager::startUpdatingLocation() {
    listen();
    updating_ = true;
    // The first report is posted rather than made at once, so startUpdatingLocation returns before
    // any delegate call. A stop before the loop runs cancels the report through the updating_
    // check in reportStart.
    mainLoop().post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->reportStart();
    });
}

void LocationManager::reportStart() {
    if (!updating_) return;
    const auto status = authorizationStatus();
    if (status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted) {
        phoneLocationFailed(LocationError::Denied);
    } else if (phoneLocation().position()) {
        phonePositionChanged();
    }
}

void LocationManager::phonePositionChanged() {
    // A position that arrives without permission is neither stored nor reported.
    if (!updating_ || !phoneLocation().isAuthorized()) return;
    location_ = phoneLocation().position();
    if (auto d = delegate()) d->didUpdateLocations(*this, {*location_});
}

void LocationManager::phoneLocationFailed(LocationError error) {
    if (!updating_) return;
    if (auto d = delegate()) d->didFailWithError(*this, error);
}

void LocationManager::authorizationChanged(AuthorizationStatus status) {
    if (auto d = delegate()) d->didChangeAuthorizationStatus(*this, status);
}

bool LocationManager::openLocationSettings() { return phoneServices().openURL(std::string(kLocationSettingsURL)); }

}  // namespace platform::kits
