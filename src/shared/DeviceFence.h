#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Coordinate.h"
#include "shared/SaveSequence.h"
#include "shared/ValueRecord.h"

namespace tracker {

// A fence as the service stores it: its centre as drawn and as a save sends it (empty where the
// service gave none), and its radius in metres.
struct FenceShape {
    platform::Coordinate shown;
    std::string latitude, longitude;
    long radius = 0;
    bool operator==(const FenceShape&) const = default;
};

// A device's geofence as every screen of the device shares it: the alarm switch as the user last
// set it, on whichever screen, or as the service last took it; the stored fence, which a save on
// its way stands for, so an editor opened meanwhile starts from it; and the one sequence that the
// fence's saves (the alarm switch, the edited fence with its alarm) go out in, so the service ends
// holding the last of them. The device's record holds it (DeviceRecord::fence); a save on its way
// keeps it alive, a save waiting in its sequence must not. Main loop only.
class DeviceFence {
public:
    // `saves` is the device's sequence the fence's saves go out in.
    explicit DeviceFence(std::shared_ptr<SaveSequence> saves) : saves_(std::move(saves)) {}

    // The fence's alarm switch, keeping its fence alive.
    static std::shared_ptr<ValueRecord<bool>> alarmOf(const std::shared_ptr<DeviceFence>& fence);

    ValueRecord<bool>& alarm() { return alarm_; }
    // None where no usable fence is stored.
    ValueRecord<std::optional<FenceShape>>& shape() { return shape_; }
    SaveSequence& saves() { return *saves_; }

private:
    ValueRecord<bool> alarm_;
    ValueRecord<std::optional<FenceShape>> shape_;
    std::shared_ptr<SaveSequence> saves_;
};

}  // namespace tracker
