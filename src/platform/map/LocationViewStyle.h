#pragma once

#include "platform/ui/Geometry.h"

namespace platform::map {

// The look of the map's marker of the phone's position.
struct LocationViewStyle {
    bool rotatesWithHeading = false;
    bool showsAccuracyCircle = true;
    ui::Point offset;
    bool operator==(const LocationViewStyle&) const = default;
};

}  // namespace platform::map
