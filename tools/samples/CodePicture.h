#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kits/Camera.h"
#include "platform/ui/Image.h"

namespace tracker::samples {

// Pictures of printed codes, for trying the scanner and for its tests.
class CodePicture {
public:
    // The code of the text, black on white, filling about the size in pixels with its quiet zone;
    // none when the text cannot be written in that code.
    static std::optional<platform::ui::Image> code(platform::kits::CodeType type, const std::string& text, int width,
                                                   int height);
    // A white picture of the size with each picture drawn into its rectangle.
    static std::optional<platform::ui::Image> onCanvas(
        int width, int height, const std::vector<std::pair<platform::ui::Image, platform::ui::Rect>>& pictures);
};

}  // namespace tracker::samples
