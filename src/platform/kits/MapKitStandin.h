#pragma once

#include <memory>

#include "platform/kits/MapKit.h"

namespace platform::kits {

// The program's map kit: there is no map service to ask, so a start succeeds with any key of the
// issued form and fails with another or none, as the real kit does when the application has none.
class MapKitStandin final : public MapKit {
public:
    bool start(const Secret& accessKey, std::weak_ptr<MapKitGeneralDelegate> generalDelegate) override;

    bool isStarted() const { return started_; }

private:
    bool started_ = false;
    std::weak_ptr<MapKitGeneralDelegate> delegate_;
};

}  // namespace platform::kits
