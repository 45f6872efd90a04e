#pragma once

#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Canvas;

// Draws a view tree as the screen shows it. Each view, unless hidden or fully transparent, draws
// in its frame: its background with its corner radius, its content (ViewDrawings), its subviews
// in order (moved by a scroll view's offset), then its border; all at its alpha, clipped to its
// bounds when it clips. A view of a kind no drawing knows shows its frame and kind name.
class Renderer {
public:
    // The picture of the view and its subtree: its size in points times the scale, its frame's
    // corner at the picture's origin. None when that size cannot be drawn.
    static std::optional<Image> picture(View& view, double scale);

    // Draws the view, placed by its frame in the canvas's coordinates.
    static void draw(View& view, Canvas& canvas);
};

}  // namespace platform::ui
