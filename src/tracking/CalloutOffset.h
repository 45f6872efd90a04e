#pragma once

#include "platform/ui/Geometry.h"
#include "service/records/Car.h"

namespace tracker {

// Where a device's callout bubble sits above its anchor: higher on taller screens, and a little
// lower for the pictures that turn east or west.
class CalloutOffset {
public:
    static platform::ui::Point centerOffset(const Car& car, double bubbleHeight, double screenHeight);
};

}  // namespace tracker
