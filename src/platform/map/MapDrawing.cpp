#include "platform/map/MapDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "platform/map/Circle.h"
#include "platform/map/MapMarkings.h"
#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewDrawings.h"

namespace platform::map {

namespace {

using ui::Canvas;
using ui::Color;
using ui::Point;
using ui::Rect;

struct Palette {
    Color land;
    Color grid;
    Color gridText;
    Color scaleInk;
};

// Grounds of a tone on which an overlay of white or light grey at half alpha still stands out,
// as on a real map's land: a muted green-grey for the standard map, a dark green for satellite.
Palette paletteFor(MapType type) {
    if (type == MapType::Satellite) {
        return {Color::rgb255(46, 64, 52), Color::rgb(1, 1, 1, 0.25), Color::rgb(1, 1, 1, 0.85), Color::white()};
    }
    return {Color::rgb255(196, 204, 188), Color::rgb255(0, 0, 0, 0.14), Color::rgb255(60, 64, 58),
            Color::rgb255(30, 30, 30)};
}

void drawGrid(Canvas& canvas, const MapView& map, const MapMarkings& markings, const Palette& palette) {
    const Rect bounds = map.bounds();
    for (const double x : markings.longitudeLines) canvas.line({x, 0}, {x, bounds.height}, palette.grid, 1);
    for (const double y : markings.latitudeLines) canvas.line({0, y}, {bounds.width, y}, palette.grid, 1);
}

void drawTexts(Canvas& canvas, const MapMarkings& markings, const Palette& palette) {
    const ui::Font font = ui::Font::system(MapMarkings::kDegreesFontSize);
    for (const auto& label : markings.degrees) canvas.text(label.text, font, palette.gridText, label.box);
}

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Fills and strokes the current path as the overlay view says.
void paint(cairo_t* cr, const OverlayView& look) {
    if (look.fillColor()) {
        setColor(cr, *look.fillColor());
        cairo_fill_preserve(cr);
    }
    if (look.strokeColor() && look.lineWidth() > 0) {
        setColor(cr, *look.strokeColor());
        cairo_set_line_width(cr, look.lineWidth());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

// The points of a line as the view shows them, less those closer than half a pixel to the last
// one kept: a pixel holds nothing finer, and a car parked all day piles its fixes there.
std::vector<Point> keptPoints(cairo_t* cr, const MapProjection& projection, const Polyline& line) {
    double pixelX = 1, pixelY = 0;
    cairo_user_to_device_distance(cr, &pixelX, &pixelY);
    const double pixelsPerPoint = std::hypot(pixelX, pixelY);
    const double leftOut = pixelsPerPoint > 0 ? 0.5 / pixelsPerPoint : 0;  // in points
    const double leftOutSquared = leftOut * leftOut;
    const auto& points = line.points();
    std::vector<Point> kept;
    kept.push_back(projection.point(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point p = projection.point(points[i]);
        const double dx = p.x - kept.back().x;
        const double dy = p.y - kept.back().y;
        if (i + 1 == points.size() || dx * dx + dy * dy >= leftOutSquared) kept.push_back(p);
    }
    return kept;
}

// Strokes a line of any number of points in time linear in them: the path is stroked a few
// segments at a time, as one stroke of a long path costs more than its length. A translucent
// line is drawn as a coverage mask painted once in its colour, so that its pieces are not
// blended twice where they meet; the mask covers only the line, as its cost is its area.
void strokeLine(cairo_t* cr, const MapProjection& projection, const Polyline& line, const OverlayView& look) {
    if (!look.strokeColor() || !(look.lineWidth() > 0) || line.pointCount() < 2) return;
    constexpr int kSegmentsPerStroke = 64;
    constexpr double kPointsPerStroke = 128;  // long segments cross each other: fewer per stroke
    const std::vector<Point> points = keptPoints(cr, projection, line);
    const Color& color = *look.strokeColor();
    const bool translucent = color.alpha < 1;
    cairo_save(cr);  // the line's width, joins and caps are not the next drawing's
    if (translucent) {
        double left = points.front().x, right = left, top = points.front().y, bottom = top;
        for (const Point& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Round caps and the antialiased edge stand out of the points; the clip keeps the box
        // finite whatever they are.
        const double margin = look.lineWidth() / 2 + 1;
        double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
        cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
        left = std::max(clipLeft, left - margin);
        top = std::max(clipTop, top - margin);
        right = std::min(clipRight, right + margin);
        bottom = std::min(clipBottom, bottom + margin);
        if (!(left < right && top < bottom)) {
            cairo_restore(cr);
            return;
        }
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_clip(cr);
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    }
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    cairo_set_line_width(cr, look.lineWidth());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, points.front().x, points.front().y);
    int segments = 0;
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].x, points[i].y);
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        if ((++segments == kSegmentsPerStroke || length >= kPointsPerStroke) && i + 1 < points.size()) {
            cairo_stroke(cr);
            cairo_move_to(cr, points[i].x, points[i].y);
            segments = 0;
            length = 0;
        }
    }
    cairo_stroke(cr);
    if (translucent) {
        cairo_pattern_t* coverage = cairo_pop_group(cr);
        setColor(cr, color);
        cairo_mask(cr, coverage);
        cairo_pattern_destroy(coverage);
    }
    cairo_restore(cr);
}

void drawOverlay(cairo_t* cr, const MapProjection& projection, const OverlayView& look) {
    if (const auto* line = dynamic_cast<const Polyline*>(look.overlay().get())) {
        strokeLine(cr, projection, *line, look);
    } else if (const auto* circle = dynamic_cast<const Circle*>(look.overlay().get())) {
        const Point c = projection.point(circle->coordinate());
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, projection.points(circle->radius(), circle->coordinate().latitude), 0, 2 * std::numbers::pi);
        paint(cr, look);
    }
}

void drawUserLocation(Canvas& canvas, const MapView& map, const MapProjection& projection) {
    const auto& here = map.userLocation().location;
    if (!map.showsUserLocation() || !here) return;
    const auto& style = map.locationViewStyle();
    Point p = projection.point(*here);
    p = {p.x + style.offset.x, p.y + style.offset.y};
    const Color blue = Color::rgb255(0, 122, 255);
    if (style.showsAccuracyCircle) canvas.fillCircle(p, 22, Color::rgb255(0, 122, 255, 0.15));
    if (style.rotatesWithHeading && map.userLocation().heading) {
        const double a = (*map.userLocation().heading - 90) * std::numbers::pi / 180;
        cairo_t* cr = canvas.context();
        cairo_move_to(cr, p.x, p.y);
        cairo_arc(cr, p.x, p.y, 20, a - 0.4, a + 0.4);
        cairo_close_path(cr);
        setColor(cr, Color::rgb255(0, 122, 255, 0.45));
        cairo_fill(cr);
    }
    canvas.fillCircle(p, 8, Color::white());
    canvas.fillCircle(p, 6, blue);
}

void drawScaleBar(Canvas& canvas, const MapMarkings& markings, const Palette& palette) {
    if (!markings.scaleBar) return;
    const auto& bar = *markings.scaleBar;
    const Point left = bar.start;
    const Point right{left.x + bar.width, left.y};
    canvas.line(left, right, palette.scaleInk, 2);
    canvas.line({left.x, left.y - 5}, {left.x, left.y + 1}, palette.scaleInk, 2);
    canvas.line({right.x, right.y - 5}, {right.x, right.y + 1}, palette.scaleInk, 2);
    canvas.text(bar.label.text, ui::Font::system(MapMarkings::kScaleFontSize), palette.scaleInk, bar.label.box);
}

void drawStandardPin(Canvas& canvas, const Rect& bounds) {
    const double r = bounds.width * 0.28;
    const Point head{bounds.width / 2, r + 2};
    canvas.line(head, {head.x, bounds.height}, Color::rgb255(90, 90, 90), 2);
    canvas.fillCircle(head, r, Color::rgb255(230, 40, 40));
    canvas.fillCircle({head.x - r / 3, head.y - r / 3}, r / 3, Color::rgb(1, 1, 1, 0.6));
}

// The standard callout: a white rounded box with the title and, under it, the subtitle; its
// arrow on the view's top centre.
void drawStandardCallout(Canvas& canvas, const AnnotationView& view) {
    const auto& annotation = view.annotation();
    const auto title = annotation ? annotation->title() : std::nullopt;
    if (!title || title->empty()) return;
    auto subtitle = annotation->subtitle();
    if (subtitle && subtitle->empty()) subtitle.reset();
    const ui::Font font = ui::Font::boldSystem(14);
    const ui::Font small = ui::Font::system(12);
    double textWidth = ui::TextMeasure::sizeOf(*title, font, {240, 20}).width;
    if (subtitle) textWidth = std::max(textWidth, ui::TextMeasure::sizeOf(*subtitle, small, {240, 18}).width);
    const double width = std::min(240.0, textWidth + 24);
    const double height = subtitle ? 46 : 32;
    const double arrow = 8;
    const double midX = view.bounds().width / 2;
    const Rect box{midX - width / 2, -height - arrow, width, height};
    cairo_t* cr = canvas.context();
    cairo_move_to(cr, midX - arrow, box.maxY());
    cairo_line_to(cr, midX, box.maxY() + arrow);
    cairo_line_to(cr, midX + arrow, box.maxY());
    cairo_close_path(cr);
    setColor(cr, Color::white());
    cairo_fill(cr);
    canvas.fill(box, Color::white(), 8);
    canvas.stroke(box, Color::rgb(0, 0, 0, 0.15), 1, 8);
    const double titleHeight = subtitle ? 26 : box.height;
    canvas.text(*title, font, Color::rgb255(30, 30, 30), {box.x + 12, box.y + (subtitle ? 3 : 0), box.width - 24, titleHeight},
                ui::TextAlignment::Center);
    if (subtitle) {
        canvas.text(*subtitle, small, Color::rgb255(100, 100, 100), {box.x + 12, box.y + 24, box.width - 24, 18},
                    ui::TextAlignment::Center);
    }
}

}  // namespace

void drawMap(Canvas& canvas, MapView& map) {
    const Rect bounds = map.bounds();
    if (!(bounds.width > 0) || !(bounds.height > 0)) return;
    const Palette palette = paletteFor(map.mapType());
    const MapProjection projection(map);
    const MapMarkings markings = MapMarkings::layOut(map, projection);
    canvas.save();
    canvas.clip(bounds);
    canvas.fill(bounds, palette.land);
    drawGrid(canvas, map, markings, palette);
    for (const auto& overlay : map.overlays()) {
        if (const auto look = map.viewForOverlay(*overlay)) drawOverlay(canvas.context(), projection, *look);
    }
    drawUserLocation(canvas, map, projection);
    drawTexts(canvas, markings, palette);
    drawScaleBar(canvas, markings, palette);
    canvas.restore();
}

void drawAnnotationView(Canvas& canvas, AnnotationView& view) {
    if (view.image()) {
        canvas.drawImage(*view.image(), view.bounds());
    } else if (dynamic_cast<PinAnnotationView*>(&view)) {
        drawStandardPin(canvas, view.bounds());
    }
    if (view.isSelected() && view.canShowCallout()) drawStandardCallout(canvas, view);
}

void useMapDrawings() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& drawings = ui::ViewDrawings::shared();
        drawings.add<MapView>(drawMap);
        drawings.add<AnnotationView>(drawAnnotationView);
    });
}

}  // namespace platform::map
