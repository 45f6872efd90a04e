#include "tracking/CalloutStatusLine.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "tracking/DeviceMarker.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

constexpr double kOfflineFixAge = 900;  // seconds
constexpr long long kHighSpeed = 121;   // km/h

std::string textOf(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

enum class Ignition { None, On, Off };

std::string suffix(Ignition ignition) {
    switch (ignition) {
        case Ignition::On: return ",电门:开";
        case Ignition::Off: return ",电门:关";
        case Ignition::None: break;
    }
    return "";
}

struct Reading {
    std::string carstate;
    bool low;
    bool wire;
    bool on;
    Ignition ignition;
    long long speed;
    std::string compass;
};

Reading read(const Car& car) {
    Reading r;
    r.carstate = textOf(car, Car::carstate);
    r.low = contains(r.carstate, "低电");
    r.wire = (car.integer(Car::ctrl) & 0x1) != 0;
    r.on = (car.integer(Car::stat) & 0x1) != 0;
    r.ignition = !r.wire ? Ignition::None : (r.on ? Ignition::On : Ignition::Off);
    // The service sends a 32-bit speed.
    r.speed = std::clamp<long long>(car.integer(Car::spe), INT_MIN, INT_MAX);
    r.compass = SystemUtil::getDir(car.integer(Car::dir));
    return r;
}

std::string moving(std::string_view word, const Reading& r) {
    return "状态:" + std::string(word) + "(" + r.compass + ") " + std::to_string(r.speed) + "km/h" + suffix(r.ignition);
}

std::string plain(const Reading& r) { return "状态:" + r.carstate + suffix(r.ignition); }

bool isOffline(const Car& car, const Reading& r) {
    if (!r.low && r.wire && r.on) {
        return SystemUtil::getDiffer(textOf(car, Car::gpstime), textOf(car, Car::nowtime)) > kOfflineFixAge;
    }
    return contains(r.carstate, "离线");
}

CalloutStatusLine withoutFix() { return {"状态:基站", true, false}; }

}  // namespace

CalloutStatusLine CalloutStatusLine::forCar(const Car& car) {
    const bool fixed = car.view(Car::jzsta) == "0";
    if (!fixed) return withoutFix();
    if (DeviceMarker::isSleepModel(car.view(Car::model).value_or(""))) {
        return {"状态:" + textOf(car, Car::carstate) + ",电量:" + textOf(car, Car::dl)};
    }

    const Reading r = read(car);
    if (isOffline(car, r)) {
        if (car.view(Car::simstate) == "1" && (!r.low || r.ignition == Ignition::On)) {
            // Without an ignition wire the text has a full-width colon.
            return {r.ignition == Ignition::None ? "状态：卡停机" : "状态:卡停机" + suffix(r.ignition)};
        }
        return {plain(r), false, contains(r.carstate, "休眠")};
    }
    if (!r.low) {
        if (r.speed >= kHighSpeed) return {moving("高速", r)};
        if (r.speed >= 1) {
            const auto model = car.view(Car::model);
            return {moving(model == "GT03A" || model == "ZA03D" ? "移动" : "行驶", r)};
        }
        return {plain(r)};
    }
    if (r.speed >= 1) return {moving("低电", r)};
    if (r.wire && !r.on && car.integer(Car::stoptime) == 0) return {"状态:低电" + r.carstate + ",电门:关"};
    return {plain(r)};
}

}  // namespace tracker
