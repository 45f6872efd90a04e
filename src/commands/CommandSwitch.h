#pragma once

namespace tracker {

// The seven switches of the command screen, numbered as their tags.
enum class CommandSwitch { vibration = 1, powerCutAlarm, remoteCut, sleep, overspeed, geofence, area };

}  // namespace tracker
