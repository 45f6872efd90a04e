#pragma once

namespace platform::ui {

class ViewDrawings;

// The drawings of the toolkit's value controls: switches, sliders, segmented controls, pickers,
// date pickers and spinners.
void addControlDrawings(ViewDrawings& drawings);

}  // namespace platform::ui
