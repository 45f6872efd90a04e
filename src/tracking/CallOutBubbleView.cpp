/*
 * Sets up and draws the shared callout bubble. The constructor sizes the frame, adds a clear inset
 * content view and loads the pattern once. Drawing fills the outline that getDrawPath traces from
 * the view's current bounds, so a resized bubble draws at its new size.
 */
#include "tracking/CallOutBubbleView.h"

#include <cairo.h>

#include "platform/ui/ImageStore.h"
#include "tracking/TrackingDrawings.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::Rect;

CallOutBubbleView::CallOutBubbleView(std::shared_ptr<platform::map::Annotation> annotation,
                                     std::string reuseIdentifier, platform::ui::Size size)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)),
      contentView_(std::make_shared<platform::ui::View>(Rect{5, 5, size.width - 15, size.height - 15})),
      pattern_(platform::ui::ImageStore::shared().image(kPatternImage)),
      flatPattern_(platform::ui::ImageStore::shared().flatColorOf(kPatternImage)) {
    useTrackingDrawings();
    setBackgroundColor(Color::clear());
    setCanShowCallout(false);
    setCenterOffset(kCenterOffset);
    setFrame({0, 0, size.width, size.height});
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
}

void CallOutBubbleView::drawInContext(cairo_t* cr) const {
    if (!pattern_) return;
    // Save and restore keep the fill source and the line width from leaking into later drawing on
    // the same context.
    cairo_save(cr);
    cairo_set_line_width(cr, 0);
    if (flatPattern_) {
        cairo_set_source_rgba(cr, flatPattern_->red, flatPattern_->green, flatPattern_->blue, flatPattern_->alpha);
    } else {
        pattern_->setRepeatedSource(cr, {0, 0});
    }
    getDrawPath(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CallOutBubbleView::getDrawPath(cairo_t* cr) const {
    const Rect r = bounds();
    const double midX = r.center().x;
    const double bodyBottom = r.maxY() - kArrowHeight;
    const double halfArrow = kArrowWidth / 2;
    // With bounds 0,0,250,170 the body ends at y 164, the arrow's base spans x 119 to 131 and its
    // tip sits at (125, 170). The path then runs round the body's corners back to the start.
    cairo_move_to(cr, midX + halfArrow, bodyBottom);
    cairo_line_to(cr, midX, r.maxY());
    cairo_line_to(cr, midX - halfArrow, bodyBottom);
    cairo_line_to(cr, r.x, bodyBottom);
    cairo_line_to(cr, r.x, r.y);
    cairo_line_to(cr, r.maxX(), r.y);
    cairo_line_to(cr, r.maxX(), bodyBottom);
    cairo_close_path(cr);
}

}  // namespace tracker
