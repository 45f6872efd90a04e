#pragma once

namespace platform::ui {
class Canvas;
}

namespace platform::map {

class AnnotationView;
class MapView;

// The map's surface, clipped to its bounds: the background of its type, a grid of latitude and
// longitude lines with their degrees, the overlays, the phone's position and a scale bar. No
// imagery: the map draws only what it holds.
void drawMap(ui::Canvas& canvas, MapView& map);

// An annotation view's image in its bounds (a pin without one draws the standard pin), and the
// standard callout with the annotation's title above it while it is selected.
void drawAnnotationView(ui::Canvas& canvas, AnnotationView& view);

// Adds both drawings to the renderer's shared registry, once however often it is called.
void useMapDrawings();

}  // namespace platform::map
