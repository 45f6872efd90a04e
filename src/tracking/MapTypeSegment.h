#pragma once

#include "platform/map/MapView.h"
#include "platform/ui/SegmentedControl.h"

namespace tracker {

// The live maps' type control: segment 0 the standard map, 1 the satellite map.
void showMapTypeOfSegment(const platform::ui::SegmentedControl& segment, platform::map::MapView& map);

}  // namespace tracker
