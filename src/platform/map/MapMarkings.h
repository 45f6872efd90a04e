#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::map {

class MapProjection;
class MapView;

// What the map writes over its ground: grid lines of latitude and longitude with their degrees,
// and a scale bar. The texts and the bar are laid out clear of each other and of the views drawn
// over the map (its markers and bubbles, a panel across its top, an address along its bottom):
// each slides along its place (the bar and a longitude's degrees upwards, a latitude's to the
// right) past what it meets, and one that finds no room inside the map is left out, not cut.
struct MapMarkings {
    static constexpr double kDegreesFontSize = 9;
    static constexpr double kScaleFontSize = 10;

    struct Text {
        std::string text;
        ui::Rect box;
    };
    struct ScaleBar {
        ui::Point start;  // the bar's left end, on its line
        double width = 0;
        Text label;
        ui::Rect box;  // the bar, its ticks and its label
    };

    std::vector<double> longitudeLines;  // x of each
    std::vector<double> latitudeLines;   // y of each
    std::vector<Text> degrees;
    std::optional<ScaleBar> scaleBar;

    static MapMarkings layOut(const MapView& map, const MapProjection& projection);
    // The frames, in the map's points, of what is drawn over the map: its markers, and the views
    // after it in the window that hide something where the map is (a bare container or a dimming
    // layer is looked through to what it holds).
    static std::vector<ui::Rect> coveringViews(const MapView& map);
};

}  // namespace platform::map
