#pragma once

#include <optional>

#include "platform/ui/Image.h"

namespace tracker {

// Operations on images that the screens share.
class ImageExtensions {
public:
    // The whole image turned clockwise by the degrees about its centre, at scale 1 on a canvas
    // of the turned picture's bounding box in pixels (so an image of scale 2 comes back twice as
    // large in points). None when the image cannot be drawn.
    static std::optional<platform::ui::Image> imageRotatedByDegrees(const platform::ui::Image& image, double degrees) {
        return image.turned(degrees);
    }
};

}  // namespace tracker
