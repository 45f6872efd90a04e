/*
 * Wraps a cairo context with the drawing helpers the view drawings use: rounded fills and strokes,
 * lines, circles, clipped text and images. Every shape helper picks its paint through setSource,
 * so a pattern colour paints as the store's flat colour or as its image tiled from the shape's
 * origin. Images come from the shared image store and are cached by name in images_ for the life
 * of the canvas, misses included. Text drawing brackets its clip between save and restore, so the
 * clip does not leak into later drawing.
 */
#include "platform/ui/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <numbers>

#include "platform/ui/ImageStore.h"
#include "platform/ui/PlaceholderImage.h"
#include "platform/ui/RoundedRect.h"
#include "platform/ui/TextMeasure.h"

namespace platform::ui {

void Canvas::save() { cairo_save(cr_); }

void Canvas::restore() { cairo_restore(cr_); }

void Canvas::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

void Canvas::clip(const Rect& rect, double cornerRadius) {
    addRoundedRect(cr_, rect, cornerRadius);
    cairo_clip(cr_);
}

void Canvas::setSource(const Color& color, Point origin) {
    // For a pattern, the store's flat colour wins over the image. With neither, it falls through
    // to the colour's own channels, which for a pattern are opaque black.
    if (color.space == ColorSpace::Pattern) {
        if (const auto flat = ImageStore::shared().flatColorOf(color.patternImage)) {
            cairo_set_source_rgba(cr_, flat->red, flat->green, flat->blue, flat->alpha);
            return;
        }
        if (const auto& tile = image(color.patternImage)) {
            // The tile starts at the origin given by the caller, so the pattern lines up with the
            // shape and not with the context's origin.
            tile->setRepeatedSource(cr_, origin);
            return;
        }
    }
    cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
}

void Canvas::fill(const Rect& rect, const Color& color, double cornerRadius) {
    setSource(color, rect.origin());
    addRoundedRect(cr_, rect, cornerRadius);
    cairo_fill(cr_);
}

void Canvas::stroke(const Rect& rect, const Color& color, double width, double cornerRadius) {
    // Written as !(width > 0) so that a NaN width is rejected along with zero and negatives.
    if (!(width > 0)) return;
    const double half = width / 2;
    setSource(color, rect.origin());
    // cairo centres a stroke on its path, so the path is inset by half the width to keep the whole
    // line inside rect. Example: width 2 on {0,0,10,10} with radius 4 strokes the path {1,1,8,8}
    // with radius 3.
    addRoundedRect(cr_, {rect.x + half, rect.y + half, rect.width - width, rect.height - width},
                   std::max(0.0, cornerRadius - half));
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::line(Point from, Point to, const Color& color, double width) {
    setSource(color, from);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::fillCircle(Point centre, double radius, const Color& color) {
    setSource(color, centre);
    // Starting a new sub-path keeps cairo from drawing a line from any current point to the arc's
    // start.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr_);
}

void Canvas::strokeCircle(Point centre, double radius, const Color& color, double width) {
    setSource(color, centre);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::text(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment, int lines, double vertical) {
    // Nothing is drawn for empty text or a zero, negative or NaN font size or rect side.
    if (text.empty() || !(font.size > 0) || !(rect.width > 0) || !(rect.height > 0)) return;
    const auto layout = TextMeasure::layout(text, font, rect.size(), lines);
    pango_layout_set_alignment(layout.get(), alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                             : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);
    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    // Example: rect height 40, text height 20, vertical 0.5 gives top = rect.y + 10. Text taller
    // than the rect starts at rect.y and is cut off by the clip.
    const double top = rect.y + std::max(0.0, rect.height - height) * std::clamp(vertical, 0.0, 1.0);
    save();
    clip(rect);
    // Text takes the colour's channels directly rather than going through setSource, so a pattern
    // colour draws its text in black.
    cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
    cairo_move_to(cr_, rect.x, top);
    pango_cairo_show_layout(cr_, layout.get());
    restore();
}

void Canvas::drawBackdrop(std::string_view name, const Rect& rect) {
    // A flat-coloured placeholder fills the rect with its colour, so its printed name never
    // appears behind other content.
    if (const auto flat = ImageStore::shared().flatColorOf(name)) {
        fill(rect, *flat);
    } else if (const auto& picture = image(name)) {
        drawImage(*picture, rect);
    }
}

void Canvas::drawStretched(std::string_view name, const Rect& rect) {
    // Unlike drawBackdrop, a flat-coloured name is drawn as a full placeholder panel at the rect's
    // size.
    if (ImageStore::shared().flatColorOf(name)) {
        PlaceholderImage::paintPanel(*this, name, rect);
    } else if (const auto& picture = image(name)) {
        drawImage(*picture, rect);
    }
}

const std::optional<Image>& Canvas::image(std::string_view name) {
    auto it = images_.find(name);
    // The store's answer is cached even when it is empty, so each name is asked for at most once
    // per canvas. The returned reference stays valid across later insertions because std::map
    // never moves its nodes, and std::less<> lets find take the string_view without building a
    // string.
    if (it == images_.end()) it = images_.emplace(std::string(name), ImageStore::shared().image(name)).first;
    return it->second;
}

}  // namespace platform::ui
