/*
 * Holds the phone's position, heading and permission, and tells its listeners of each change.
 * phoneLocation builds it through the seam, starting at the position parsed from the
 * phone_location setting, unless installPhoneLocation put another there. Each setter stores the
 * value and then calls tell. Position and heading are told only when they are set to a value, and
 * permission only when it changes.
 */
#include "platform/kits/PhoneLocation.h"

#include <algorithm>

#include "platform/core/CoordinateText.h"
#include "platform/core/Seam.h"
#include "platform/core/Settings.h"

namespace platform::kits {

namespace {
constinit Seam<PhoneLocation> seam;
}

PhoneLocation& phoneLocation() {
    return seam.get([] {
        auto phone = std::make_shared<PhoneLocation>();
        phone->setPosition(parseCoordinate(settings().value("phone_location")));
        return phone;
    });
}

void installPhoneLocation(std::shared_ptr<PhoneLocation> location) { seam.install(std::move(location)); }

template <class Call>
void PhoneLocation::tell(Call call) {
    // Expired listeners are dropped before the copy is taken. One that expires during the loop is
    // skipped by lock.
    std::erase_if(listeners_, [](const auto& l) { return l.expired(); });
    // A listener may add others while it is told.
    const auto listeners = listeners_;
    for (const auto& weak : listeners) {
        if (auto l = weak.lock()) call(*l);
    }
}

void PhoneLocation::setPosition(std::optional<Coordinate> p) {
    position_ = p;
    if (p) tell([](PhoneLocationListener& l) { l.phonePositionChanged(); });
}

void PhoneLocation::setHeading(std::optional<double> degrees) {
    heading_ = degrees;
    if (degrees) tell([](PhoneLocationListener& l) { l.phoneHeadingChanged(); });
}

void PhoneLocation::fail(LocationError error) {
    tell([error](PhoneLocationListener& l) { l.phoneLocationFailed(error); });
}

void PhoneLocation::setAuthorizationStatus(AuthorizationStatus s) {
    if (s == status_) return;
    status_ = s;
    tell([s](PhoneLocationListener& l) { l.authorizationChanged(s); });
}

void PhoneLocation::requestAuthorization(AuthorizationStatus wanted) {
    // Only the first request counts. Once any status is set, later requests change nothing, even
    // for another status.
    if (status_ == AuthorizationStatus::NotDetermined) setAuthorizationStatus(wanted);
}

void PhoneLocation::addListener(const std::weak_ptr<PhoneLocationListener>& listener) {
    const auto l = listener.lock();
    if (!l) return;
    // Listeners are compared by the object they lock to. Adding the same listener twice, even
    // through another weak pointer, keeps one entry.
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const auto& w) { return w.lock() == l; })) {
        listeners_.push_back(listener);
    }
}

}  // namespace platform::kits
