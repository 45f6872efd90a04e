/*
 * Sets a map's type from the selected segment of a control.
 */
#include "tracking/MapTypeSegment.h"

namespace tracker {

void showMapTypeOfSegment(const platform::ui::SegmentedControl& segment, platform::map::MapView& map) {
    switch (segment.selectedSegmentIndex()) {
        case 0:
            map.setMapType(platform::map::MapType::Standard);
            return;
        case 1:
            map.setMapType(platform::map::MapType::Satellite);
            return;
        // Any other index, including one where no segment is selected, leaves the map's type
        // unchanged.
        default:
            return;
    }
}

}  // namespace tracker
