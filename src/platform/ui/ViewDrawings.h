#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Canvas;

// How each kind of view paints its own content, between its background and its subviews, in its
// own coordinates (the origin at its frame's corner). A kit adds the drawing of its kinds, e.g.
//     ViewDrawings::shared().add<MapView>([](Canvas& canvas, MapView& map) { ... });
// A view is drawn by the latest added drawing whose kind it is, so a subclass's drawing, added
// after its base's, takes precedence. Kinds that show only their subviews add an empty drawing.
class ViewDrawings {
public:
    template <class Kind>
    using Drawing = std::function<void(Canvas&, Kind&)>;

    // Holds the toolkit's own kinds.
    static ViewDrawings& shared();

    template <class Kind>
    void add(Drawing<Kind> drawing) {
        entries_.push_back([drawing = std::move(drawing)](Canvas& canvas, View& view) {
            auto* kind = dynamic_cast<Kind*>(&view);
            if (kind && drawing) drawing(canvas, *kind);
            return kind != nullptr;
        });
    }

    // Draws the view's content; false when no drawing knows its kind.
    bool draw(Canvas& canvas, View& view) const;

private:
    std::vector<std::function<bool(Canvas&, View&)>> entries_;
};

}  // namespace platform::ui
