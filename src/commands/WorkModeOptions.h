#pragma once

#include <array>
#include <optional>

#include "service/records/Car.h"

namespace tracker {

// The six options of the work mode dialog, tagged 31 to 36, and the work type each stands for:
// 99 real-time positioning, else the hours between updates; 100 is no option.
class WorkModeOptions {
public:
    static constexpr int kFirstTag = 31;
    static constexpr int kRealTime = 99;
    static constexpr int kNone = 100;
    static constexpr std::array<const char*, 6> kTitles = {"实时定位",       "1小时更新一次",  "3小时更新一次",
                                                           "6小时更新一次",  "12小时更新一次", "24小时更新一次"};
    static constexpr std::array<int, 6> kWorkTypes = {kRealTime, 1, 3, 6, 12, 24};

    // The option chosen when the dialog opens: by the device's update interval when it works on
    // a schedule (state 3, or state 2 of an H1), else real-time positioning.
    static int initialWorkType(const Car& car);
    // The work type of an option's tag, or nothing for another tag.
    static std::optional<int> workTypeOfTag(int tag);
    // Options other than real-time positioning are refused while the tamper switch is open.
    static bool refusedWhileTampered(int tag) { return tag != kFirstTag; }
    static bool tamperSwitchOpen(const Car& car) { return (car.integer(Car::stat) & 0x10) != 0; }
};

}  // namespace tracker
