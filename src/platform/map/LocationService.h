#pragma once

#include <memory>

#include "platform/kits/PhoneLocationListener.h"
#include "platform/map/LocationServiceDelegate.h"
#include "platform/map/UserLocation.h"

namespace platform::map {

// The map kit's user-location service: while started it follows the phone's position and
// heading and reports them to its delegate (held weakly). Starting reports "will start" on the
// main loop, then the position and heading already known. Made with std::make_shared.
class LocationService : public kits::PhoneLocationListener, public std::enable_shared_from_this<LocationService> {
public:
    std::shared_ptr<LocationServiceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocationServiceDelegate> d) { delegate_ = std::move(d); }

    void start();
    void stop() { started_ = false; }
    bool isStarted() const { return started_; }
    // The last position and heading seen while started.
    const UserLocation& userLocation() const { return userLocation_; }

private:
    void phonePositionChanged() override;
    void phoneHeadingChanged() override;
    void reportStart();

    std::weak_ptr<LocationServiceDelegate> delegate_;
    bool started_ = false;
    UserLocation userLocation_;
};

}  // namespace platform::map
