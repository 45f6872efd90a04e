/*
 * Turns the phone's location changes into delegate reports while the service is started. start
 * registers once with the phone location and posts reportStart. reportStart says will-start, then
 * replays any position and heading already known. After stop, each handler returns without
 * reporting.
 */
#include "platform/map/LocationService.h"

#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneLocation.h"

namespace platform::map {

void LocationService::start() {
    if (started_) return;
    started_ = true;
    kits::phoneLocation().addListener(weak_from_this());
    mainLoop().post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->reportStart();
    });
}

void LocationService::reportStart() {
    if (!started_) return;
    if (auto d = delegate()) d->willStartLocatingUser();
    // The delegate may stop the service in willStartLocatingUser. In that case nothing is
    // replayed.
    if (!started_) return;
    const auto& phone = kits::phoneLocation();
    if (phone.position()) phonePositionChanged();
    if (phone.heading()) phoneHeadingChanged();
}

void LocationService::phonePositionChanged() {
    if (!started_) return;
    userLocation_.location = kits::phoneLocation().position();
    if (auto d = delegate()) d->didUpdateUserLocation(userLocation_);
}

void LocationService::phoneHeadingChanged() {
    if (!started_) return;
    userLocation_.heading = kits::phoneLocation().heading();
    if (auto d = delegate()) d->didUpdateUserHeading(userLocation_);
}

}  // namespace platform::map
