#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

typedef struct _cairo cairo_t;

namespace platform::ui {

// What the drawings of the view kinds paint with: a cairo context whose units are points, and
// the images of the image store, each loaded once a canvas. Kinds with drawings of their own
// (the map) use context() directly.
class Canvas {
public:
    explicit Canvas(cairo_t* cr) : cr_(cr) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* context() const { return cr_; }

    // Keeps and brings back the state: transformation, clip, source.
    void save();
    void restore();
    void translate(double dx, double dy);
    // Narrows drawing to the rectangle with rounded corners.
    void clip(const Rect& rect, double cornerRadius = 0);

    // A colour made as a pattern repeats its image from the rectangle's origin.
    void fill(const Rect& rect, const Color& color, double cornerRadius = 0);
    // A line of the width just inside the rectangle's edge.
    void stroke(const Rect& rect, const Color& color, double width, double cornerRadius = 0);
    void line(Point from, Point to, const Color& color, double width);
    void fillCircle(Point centre, double radius, const Color& color);
    void strokeCircle(Point centre, double radius, const Color& color, double width);

    // The text laid out in the rectangle as TextMeasure measures it: wrapped within its width,
    // at most `lines` lines (0: as many as fit), the last truncated, aligned across the width,
    // placed at `vertical` of the free height (0 top, 0.5 centred, 1 bottom), clipped by it.
    void text(std::string_view text, const Font& font, const Color& color, const Rect& rect,
              TextAlignment alignment = TextAlignment::Left, int lines = 1, double vertical = 0.5);

    // The store's image of the name; none when the store has no such image.
    const std::optional<Image>& image(std::string_view name);
    void drawImage(const Image& image, const Rect& rect) { image.drawIn(cr_, rect); }
    // The store's image of the name stretched into the rectangle behind what is drawn over it: a
    // placeholder is its flat colour there, so that its name is not printed across that content.
    void drawBackdrop(std::string_view name, const Rect& rect);
    // The store's image of the name stretched into the rectangle as a picture on its own: a
    // placeholder is painted at that size, its label whole, not its square pulled out of shape.
    void drawStretched(std::string_view name, const Rect& rect);

private:
    void setSource(const Color& color, Point origin);

    cairo_t* cr_;
    std::map<std::string, std::optional<Image>, std::less<>> images_;
};

}  // namespace platform::ui
