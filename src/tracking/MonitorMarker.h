#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Geometry.h"
#include "service/records/Car.h"

namespace tracker {

// The monitor map's marker: its image by model, state and heading, its battery and sleep icon for
// the long-standby models, and where the pin sits. Pure: reads only the record.
class MonitorMarker {
public:
    struct Look {
        // None: the kit's standard pin.
        std::optional<std::string> image;
        platform::ui::Point centerOffset;
    };

    static Look look(const Car& car);
    // The battery and sleep icon of a long-standby model: `battery` is the text before the "%"
    // of `dl`, `stop` the stop time in minutes.
    static std::optional<std::string> judgeGT03D(std::string_view battery, long long stop, const Car& car);
    // The text before the first "%" of `dl`, or "100" when there is none.
    static std::string battery(const Car& car);
    static bool isIconModel(std::string_view model);
};

}  // namespace tracker
