/*
 * Maps a device record and option tags to work types. The dialog's first choice comes from the
 * device's state and update interval, and each tag maps by its offset from 31.
 */
#include "commands/WorkModeOptions.h"

#include <algorithm>

namespace tracker {

int WorkModeOptions::initialWorkType(const Car& car) {
    const long long state = car.integer(Car::state);
    if (state != 3 && !(state == 2 && car.get(Car::model) == "H1")) return kRealTime;
    const long long hours = car.integer(Car::XMtime);
    // An interval of 99 or an unlisted one such as 2 gives kNone, so no option starts chosen.
    const bool listed = hours != kRealTime && std::find(kWorkTypes.begin(), kWorkTypes.end(), hours) != kWorkTypes.end();
    return listed ? static_cast<int>(hours) : kNone;
}

std::optional<int> WorkModeOptions::workTypeOfTag(int tag) {
    // Tag 33 gives index 2 and work type 3; tags outside 31 to 36 give nothing.
    const int index = tag - kFirstTag;
    if (index < 0 || index >= static_cast<int>(kWorkTypes.size())) return std::nullopt;
    return kWorkTypes[static_cast<std::size_t>(index)];
}

}  // namespace tracker
