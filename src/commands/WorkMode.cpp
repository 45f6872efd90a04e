#include "commands/WorkMode.h"

#include <cstdlib>

namespace tracker {

WorkMode WorkMode::of(const Car& car) {
    return {car.get(Car::state), car.get(Car::XMtime), car.get(Car::gztime03ddj)};
}

WorkMode WorkMode::commanded(const Car& car, const std::string& mode, const std::string& time) {
    WorkMode commanded = of(car);
    commanded.state = mode;
    if (car.get(Car::model) != "ZE03Dudiz") {
        if (mode == "3") commanded.hours = time;
        return commanded;
    }
    // The timing text in the largest unit that keeps the interval whole, as the device gives it.
    const long long t = std::atoll(time.c_str());
    if (mode == "2") {
        commanded.standby = t <= 71 ? time + "小时" : std::to_string(t / 24) + "天";
    } else {
        commanded.standby = t <= 59 ? time + "分钟" : std::to_string(t / 60) + "小时";
    }
    return commanded;
}

Car WorkMode::on(Car car) const {
    car.set(Car::state, state);
    car.set(Car::XMtime, hours);
    car.set(Car::gztime03ddj, standby);
    return car;
}

}  // namespace tracker
