#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class Canvas;

// The stand-in picture of an image without a file: a rounded square whose colour follows from
// the name, labelled with a few words of it, so that each image looks the same in every run and
// buttons and icons can be told apart.
class PlaceholderImage {
public:
    static std::optional<Image> make(std::string_view name);
    // The stand-in painted at another size and shape than its square's, as a picture the size of
    // the rectangle would be: its colour with its label in the middle, when the label fits.
    static void paintPanel(Canvas& canvas, std::string_view name, const Rect& rect);
    // The square's colour.
    static Color colorOf(std::string_view name);
    // The words shown on it: the name without folder, extension and scale; of a Chinese name its
    // Chinese words (and numbers set apart by "_"), of another its words less the names of
    // states and kinds of control that every picture of a set shares.
    static std::string labelOf(std::string_view name);
};

}  // namespace platform::ui
