#pragma once

#include <optional>

#include "platform/ui/Image.h"

namespace tracker {

// Operations on images that the screens share.
class ImageExtensions {
public:
    // The image turned clockwise by the degrees about its centre, on a canvas of its size in
    // pixels at scale 1 (so an image of scale 2 comes back twice as large in points); corners
    // turned outside the canvas are cut off. None when the image cannot be drawn.
    static std::optional<platform::ui::Image> imageRotatedByDegrees(const platform::ui::Image& image, double degrees) {
        return image.turned(degrees);
    }
};

}  // namespace tracker
