#pragma once

#include <optional>
#include <vector>

#include "platform/kits/Camera.h"
#include "platform/ui/Image.h"

namespace platform::kits {

// Finds printed codes in a picture.
class CodeReader {
public:
    // The codes of the types inside the region (pixels of the picture; the whole picture when
    // none), in the order found. A region reaching outside the picture is cut to it.
    static std::vector<MetadataObject> read(const ui::Image& picture, const std::vector<CodeType>& types,
                                            std::optional<ui::Rect> region = std::nullopt);
};

}  // namespace platform::kits
