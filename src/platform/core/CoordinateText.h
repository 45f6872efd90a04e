#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Coordinate.h"

namespace platform {

// "LATITUDE,LONGITUDE" in degrees, spaces allowed around each; none for anything else or a
// position off the earth.
std::optional<Coordinate> parseCoordinate(std::string_view text);

}  // namespace platform
