#pragma once

#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform::ui {

// Adds the outline of the rectangle with corners of the radius (clamped to half the shorter
// side; none at zero) to the context's path.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);

}  // namespace platform::ui
