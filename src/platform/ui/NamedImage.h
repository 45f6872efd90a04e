#pragma once

#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace platform::ui {

// An image with the name it is known by, shared by every view showing it: a screen may show
// the same picture on thousands of markers.
struct NamedImage {
    std::optional<std::string> name;
    std::optional<Image> image;
    // Generated for want of a file.
    bool placeholder = false;
};

}  // namespace platform::ui
