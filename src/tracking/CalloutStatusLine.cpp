/*
 * Composes a callout's status text from a device record by one rule set worded two ways. build
 * tests in order: no satellite fix, then sleep models with their battery, then offline, then
 * moving or still by speed. Low battery is checked before the speed branches. read gathers the
 * fields that the later steps share.
 */
#include "tracking/CalloutStatusLine.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "shared/DeviceMarker.h"
#include "util/StringExtensions.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

// A fix older than 900 seconds (15 minutes) marks a switched-on, wired, not-low device offline
// under the tracking wording.
constexpr double kOfflineFixAge = 900;  // seconds
constexpr long long kHighSpeed = 121;   // km/h

std::string textOf(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

enum class Ignition { None, On, Off };

// How the two maps word the same rule: the ignition words, whether a switched-on device counts as
// offline by the age of its fix, and which models report a battery instead of a state.
struct Wording {
    const char* on;
    const char* off;
    bool offlineByFixAge;
    bool (*isSleepModel)(std::string_view model);
};

bool isMonitorSleepModel(std::string_view model) { return model == "VE03V+" || model == "DU03RE" || model == "H1"; }

constexpr Wording kTracking{",电门:开", ",电门:关", true, &DeviceMarker::isSleepModel};
constexpr Wording kMonitor{",ACC:开", ",ACC:熄火", false, &isMonitorSleepModel};

struct Reading {
    const Wording* wording;
    std::string carstate;
    bool low;
    bool wire;
    bool on;
    Ignition ignition;
    long long speed;
    std::string compass;
};

std::string suffix(const Reading& r) {
    switch (r.ignition) {
        case Ignition::On: return r.wording->on;
        case Ignition::Off: return r.wording->off;
        case Ignition::None: break;
    }
    return "";
}

Reading read(const Car& car, const Wording& wording) {
    Reading r;
    r.wording = &wording;
    r.carstate = textOf(car, Car::carstate);
    r.low = StringExtensions::hasString(r.carstate, "低电");
    // Bit 0 of ctrl says an ignition wire is fitted, bit 0 of stat that it is on. Without the wire
    // no ignition suffix is added.
    r.wire = (car.integer(Car::ctrl) & 0x1) != 0;
    r.on = (car.integer(Car::stat) & 0x1) != 0;
    r.ignition = !r.wire ? Ignition::None : (r.on ? Ignition::On : Ignition::Off);
    // The service sends a 32-bit speed.
    r.speed = std::clamp<long long>(car.integer(Car::spe), INT_MIN, INT_MAX);
    r.compass = SystemUtil::getDir(car.integer(Car::dir));
    return r;
}

std::string moving(std::string_view word, const Reading& r) {
    return "状态:" + std::string(word) + "(" + r.compass + ") " + std::to_string(r.speed) + "km/h" + suffix(r);
}

std::string plain(const Reading& r) { return "状态:" + r.carstate + suffix(r); }

bool isOffline(const Car& car, const Reading& r) {
    // The monitor wording, a low battery, or a wire that is off or absent all fall back to
    // checking the state text for 离线.
    if (r.wording->offlineByFixAge && !r.low && r.wire && r.on) {
        return SystemUtil::getDiffer(textOf(car, Car::gpstime), textOf(car, Car::nowtime)) > kOfflineFixAge;
    }
    return StringExtensions::hasString(r.carstate, "离线");
}

CalloutStatusLine withoutFix() { return {"状态:基站", true, false}; }

CalloutStatusLine build(const Car& car, const Wording& wording) {
    // Only the text "0" counts as a fix; a missing field also gives the base-station line.
    const bool fixed = car.view(Car::jzsta) == "0";
    if (!fixed) return withoutFix();
    if (wording.isSleepModel(car.view(Car::model).value_or(""))) {
        return {"状态:" + textOf(car, Car::carstate) + ",电量:" + textOf(car, Car::dl)};
    }

    const Reading r = read(car, wording);
    if (isOffline(car, r)) {
        // A SIM state of "1" gives the card-stopped text, except when the battery is low and the
        // ignition is off or unwired.
        if (car.view(Car::simstate) == "1" && (!r.low || r.ignition == Ignition::On)) {
            // Without an ignition wire the text has a full-width colon.
            return {r.ignition == Ignition::None ? "状态：卡停机" : "状态:卡停机" + suffix(r)};
        }
        return {plain(r), false, StringExtensions::hasString(r.carstate, "休眠")};
    }
    if (!r.low) {
        // Speed 130, wired and on, under the tracking wording gives "状态:高速(" + compass + ")
        // 130km/h,电门:开".
        if (r.speed >= kHighSpeed) return {moving("高速", r)};
        if (r.speed >= 1) {
            const auto model = car.view(Car::model);
            return {moving(model == "GT03A" || model == "ZA03D" ? "移动" : "行驶", r)};
        }
        return {plain(r)};
    }
    if (r.speed >= 1) return {moving("低电", r)};
    // A low, still, wired device that is off with a stop time of 0 gets 低电 before the state text,
    // then the off word.
    if (r.wire && !r.on && car.integer(Car::stoptime) == 0) return {"状态:低电" + r.carstate + r.wording->off};
    return {plain(r)};
}

}  // namespace

CalloutStatusLine CalloutStatusLine::forCar(const Car& car) { return build(car, kTracking); }

CalloutStatusLine CalloutStatusLine::forMonitor(const Car& car) { return build(car, kMonitor); }

}  // namespace tracker
