#include "standin/StoredStates.h"

#include <algorithm>
#include <array>

namespace tracker::standin {

namespace {

// The device's switches, as the service keeps them in its state bits.
constexpr long long kCutActive = 0x4;
constexpr long long kVibrationAlarm = 0x20000;
constexpr long long kPowerCutAlarm = 0x40000;
constexpr long long kOwnerMayListen = 0x100000;
constexpr long long kAnyoneMayListen = 0x200000;
// Devices that send the vibration alarm as a text message mark it in either of these.
constexpr long long kTextVibrationAlarm = 0x400000;
constexpr long long kTextVibrationAlarmAlso = 0x800000;

struct Switching {
    std::string_view name;
    long long on;
    long long off;
};

constexpr std::array<Switching, 9> kSwitchings = {{
    {"ZDKQ", kVibrationAlarm | kTextVibrationAlarm, 0},
    {"ZDGB", 0, kVibrationAlarm | kTextVibrationAlarm | kTextVibrationAlarmAlso},
    {"DDKQ", kPowerCutAlarm, 0},
    {"DDGB", 0, kPowerCutAlarm},
    {"YLDY", kCutActive, 0},
    {"YLHF", 0, kCutActive},
    {"JTMSONE", kOwnerMayListen, kAnyoneMayListen},
    {"JTMSTWO", kAnyoneMayListen, kOwnerMayListen},
    {"JTGB", 0, kOwnerMayListen | kAnyoneMayListen},
}};

}  // namespace

long long StoredStates::after(std::string_view name, long long stat) {
    const auto switching =
        std::find_if(kSwitchings.begin(), kSwitchings.end(), [&](const Switching& s) { return s.name == name; });
    if (switching == kSwitchings.end()) return stat;
    return (stat | switching->on) & ~switching->off;
}

}  // namespace tracker::standin
