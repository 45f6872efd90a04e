#include "platform/kits/CameraStandin.h"

#include <algorithm>

#include "platform/core/RunLoop.h"
#include "platform/kits/CodeReader.h"

namespace platform::kits {

void CameraStandin::startRunning(CaptureSettings settings) {
    settings_ = std::move(settings);
    running_ = true;
}

std::optional<std::vector<MetadataObject>> CameraStandin::show(const ui::Image& picture) {
    if (!running_) return std::nullopt;
    const ui::Size pixels{static_cast<double>(picture.pixelWidth()), static_cast<double>(picture.pixelHeight())};
    const auto region = regionOfInterest(pixels, settings_.previewSize, settings_.rectOfInterest);
    auto objects = CodeReader::read(picture, settings_.types, region);
    if (!objects.empty() && settings_.callback) {
        // The callback and a copy of the codes are captured by value, so the call runs on a later
        // turn of the main loop, not inside show. An empty read posts nothing.
        platform::mainLoop().post([callback = settings_.callback, objects] { callback(objects); });
    }
    return objects;
}

ui::Rect CameraStandin::regionOfInterest(ui::Size picturePixels, ui::Size preview, ui::Rect rectOfInterest) {
    // A zero or negative size gives an empty rect instead of dividing by zero below.
    if (picturePixels.width <= 0 || picturePixels.height <= 0 || preview.width <= 0 || preview.height <= 0) return {};
    // The region on the preview: the camera's x runs down it, its y across.
    const ui::Rect onPreview{rectOfInterest.y * preview.width, rectOfInterest.x * preview.height,
                             rectOfInterest.height * preview.width, rectOfInterest.width * preview.height};
    // Aspect-fill: the picture covers the preview, centred, its overflow cut off.
    const double scale = std::max(preview.width / picturePixels.width, preview.height / picturePixels.height);
    const double left = (preview.width - picturePixels.width * scale) / 2;
    const double top = (preview.height - picturePixels.height * scale) / 2;
    // Take a 1000x500 picture in a 300x600 preview: scale is max(0.3, 1.2) = 1.2, left is -450 and
    // top is 0. A rect of interest {0.25, 0.1, 0.5, 0.8} lies at {30, 150, 240, 300} on the
    // preview and maps to {400, 125, 200, 250} in picture pixels.
    return {(onPreview.x - left) / scale, (onPreview.y - top) / scale, onPreview.width / scale,
            onPreview.height / scale};
}

}  // namespace platform::kits
