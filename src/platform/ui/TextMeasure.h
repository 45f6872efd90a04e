#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace platform::ui {

struct TextLayoutFree {
    void operator()(PangoLayout* layout) const;
};
using TextLayout = std::unique_ptr<PangoLayout, TextLayoutFree>;

// Lays a text out with Pango to learn the size a label needs. Points are device units here.
// Main thread only: the font map is shared and not guarded.
class TextMeasure {
public:
    // The family of the system fonts and of any font that is not installed.
    static constexpr const char* kDefaultFamily = "WenQuanYi Micro Hei";

    // The bounding size of the text in the font within the maximum size, wrapped at words,
    // the last visible line truncated; each side rounded up to a whole point. A maximum side of
    // zero or less (or a huge one) does not limit. Empty text measures 0 x 0.
    static Size sizeOf(std::string_view text, const Font& font, Size maxSize);

    // The layout sizeOf measures, for drawing the text as measured. maxLines above zero limits
    // the lines in place of the maximum height.
    static TextLayout layout(std::string_view text, const Font& font, Size maxSize, int maxLines = 0);

    // Whether a font family of this name is installed (case does not matter).
    static bool hasFont(std::string_view fontName);
};

}  // namespace platform::ui
