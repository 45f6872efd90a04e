#pragma once

#include <optional>
#include <string>

#include "service/records/Car.h"

namespace tracker {

// The status icon of a long-standby device in the search results. It differs from the device
// list's rule: it reads the battery level and the stop time, and it tests the work interval
// before the offline state.
class SearchStatusIcon {
public:
    // The battery text a row hands to the rule: none without `dl`, the part before the first "%"
    // when there is one, else "100" (an empty `dl` included).
    static std::optional<std::string> batteryText(const Car& car);

    // The image name as the rule builds it ("lx", "dd1.png", "6h.png", ...), whether or not such
    // an image exists. No battery text counts as 0.
    static std::string judgeGT03DWithDl(const std::optional<std::string>& dl, long long stopTime, const Car& car);

    // The image for a row of the results, or none when the resources lack it.
    static std::optional<std::string> image(const Car& car);
};

}  // namespace tracker
