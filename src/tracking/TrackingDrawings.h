#pragma once

namespace tracker {

// Adds the drawings of the tracking screens' own view kinds to the renderer's shared registry,
// once however often it is called: the bubble fills its outline with its pattern, and the
// device cells a bubble holds show only their subviews. Called by the bubble, which is made
// after the map kit has added its annotation views' drawing, so the bubble's drawing wins.
void useTrackingDrawings();

}  // namespace tracker
