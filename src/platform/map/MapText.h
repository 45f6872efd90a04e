#pragma once

#include <string>
#include <vector>

namespace platform::map {

class MapView;

// A map read out as text, for the shell and tests:
//   map: standard, zoom 19, centre 22.540500,113.943600
//   me: 22.543100,113.936400 heading 90        while the phone's position is shown
//   pin 22.540500,113.943600 image 105.png offset 0,-10 title 粤B123 [selected]
//       label: 状态:行驶                         what the annotation's view shows inside it
//       callout: 起点                            the standard callout of a selected view
//   polyline 12 points: stroke #0000FFB3, fill #00FFFF, width 3
//   circle 22.540500,113.943600 radius 500 m: (no view)
class MapText {
public:
    static std::vector<std::string> lines(const MapView& map);
};

}  // namespace platform::map
