#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::map {

// The map kit's own resources, in the folder "mapapi.bundle" of the application's resources.
class MapBundle {
public:
    static constexpr std::string_view kFolder = "mapapi.bundle";

    // The resource name of the file inside the bundle ("images/icon_nav_start.png" gives
    // "mapapi.bundle/images/icon_nav_start.png"); none when the bundle has no such file.
    static std::optional<std::string> pathFor(std::string_view fileName);
};

}  // namespace platform::map
