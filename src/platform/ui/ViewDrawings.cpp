/*
 * Builds the shared registry once, on first use; draw tries entries newest first and stops at the
 * first that accepts the view's kind.
 */
#include "platform/ui/ViewDrawings.h"

#include "platform/ui/ControlDrawings.h"
#include "platform/ui/ToolkitDrawings.h"

namespace platform::ui {

ViewDrawings& ViewDrawings::shared() {
    static ViewDrawings drawings = [] {
        ViewDrawings toolkit;
        addToolkitDrawings(toolkit);
        // Added second, so these drawings win wherever both sets cover a kind.
        addControlDrawings(toolkit);
        return toolkit;
    }();
    return drawings;
}

bool ViewDrawings::draw(Canvas& canvas, View& view) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if ((*it)(canvas, view)) return true;
    }
    return false;
}

}  // namespace platform::ui
