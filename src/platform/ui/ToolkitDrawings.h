#pragma once

namespace platform::ui {

class ViewDrawings;

// The drawings of the toolkit's views: labels, images, buttons, fields, tables and their cells,
// the navigation bar, the window and the ready-made overlays.
void addToolkitDrawings(ViewDrawings& drawings);

}  // namespace platform::ui
