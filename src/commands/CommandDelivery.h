#pragma once

#include <string>
#include <string_view>

#include "service/records/Car.h"

namespace tracker {

// How a command reaches a device: its delivery mode, the name its reply comes back under, and
// whether a confirmed vibration alarm stores the device's channels.
class CommandDelivery {
public:
    // The device is offline, asleep or lurking: the service keeps commands until it wakes.
    static bool isDormant(const Car& car);
    // "0" deliver now, "2" keep until the device wakes, "1" the work mode of the ET models and H1.
    static std::string judgeIssend(const Car& car, std::string_view method);
    // The feedback name of the device reply to `method`; `subtype` is the vibration or sleep
    // command's `types`, or the other commands' `type`.
    static std::string feedbackName(const Car& car, std::string_view method, std::string_view subtype);
    static bool meetsChannelStoreCondition(const Car& car);
    // The models whose vibration alarm outcome is stored as a state name.
    static bool storesVibrationState(const Car& car);
    // Models whose work mode change is answered at once, unless a charged alarm channel was chosen.
    static bool takesWorkModeAtOnce(const Car& car);
};

}  // namespace tracker
