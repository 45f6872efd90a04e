/*
 * Builds the outline as four quarter arcs, clockwise from the top right corner, with cairo drawing
 * the straight sides between them; a radius of zero or less gives a plain rectangle.
 */
#include "platform/ui/RoundedRect.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace platform::ui {

void addRoundedRect(cairo_t* cr, const Rect& rect, double radius) {
    // For a 40 x 20 rectangle, a radius of 15 becomes 10.
    radius = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        return;
    }
    const double left = rect.x + radius;
    const double top = rect.y + radius;
    const double right = rect.maxX() - radius;
    const double bottom = rect.maxY() - radius;
    constexpr double pi = std::numbers::pi;
    // Starts a fresh sub-path, so no line is drawn from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, right, top, radius, -pi / 2, 0);
    cairo_arc(cr, right, bottom, radius, 0, pi / 2);
    cairo_arc(cr, left, bottom, radius, pi / 2, pi);
    cairo_arc(cr, left, top, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace platform::ui
