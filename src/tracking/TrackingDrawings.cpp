/*
 * Registers three drawings in the shared ViewDrawings registry, all inside one std::call_once. The
 * bubble's drawing passes the canvas's context to the bubble's own drawInContext, and each cell
 * kind gets an empty drawing, so those cells paint nothing of their own.
 */
#include "tracking/TrackingDrawings.h"

#include <mutex>

#include "platform/ui/Canvas.h"
#include "platform/ui/ViewDrawings.h"
#include "tracking/BusPointCell.h"
#include "tracking/CallOutBubbleView.h"
#include "tracking/GT03DPointCell.h"

namespace tracker {

void useTrackingDrawings() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& drawings = platform::ui::ViewDrawings::shared();
        drawings.add<CallOutBubbleView>(
            [](platform::ui::Canvas& canvas, CallOutBubbleView& bubble) { bubble.drawInContext(canvas.context()); });
        drawings.add<BusPointCell>([](platform::ui::Canvas&, BusPointCell&) {});
        drawings.add<GT03DPointCell>([](platform::ui::Canvas&, GT03DPointCell&) {});
    });
}

}  // namespace tracker
