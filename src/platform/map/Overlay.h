#pragma once

#include <string_view>

namespace platform::map {

// A shape drawn on the map's surface (a polyline or a circle); its look comes from the overlay
// view the map's delegate gives for it. The map knows overlays by identity.
class Overlay {
public:
    virtual ~Overlay() = default;
    // What the overlay is, for reading a map as text.
    virtual std::string_view kind() const = 0;
};

}  // namespace platform::map
