#include "platform/map/MapDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <string>

#include "platform/map/Circle.h"
#include "platform/map/MapView.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/Polyline.h"
#include "platform/map/WebMercator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewDrawings.h"

namespace platform::map {

namespace {

using ui::Canvas;
using ui::Color;
using ui::Point;
using ui::Rect;

constexpr double kEarthRadiusMeters = 6378137;
constexpr double kGridSpacing = 90;  // points between grid lines, roughly
constexpr double kScaleBarMaxWidth = 80;

// Turns map points into the view's points with one multiply and add each, so a long line costs
// no projection per point.
class Projection {
public:
    explicit Projection(const MapView& map)
        : center_(WebMercator::mapPointForCoordinate(map.centerCoordinate())),
          factor_(std::exp2(map.zoomLevel() - WebMercator::kMapPointZoom)),
          half_{map.bounds().width / 2, map.bounds().height / 2},
          pointsPerMeterAtEquator_(WebMercator::worldSize(map.zoomLevel()) / (2 * std::numbers::pi * kEarthRadiusMeters)) {}

    Point point(MapPoint p) const { return {(p.x - center_.x) * factor_ + half_.x, (p.y - center_.y) * factor_ + half_.y}; }
    Point point(Coordinate c) const { return point(WebMercator::mapPointForCoordinate(c)); }
    // Ground distance to points at the latitude: Web Mercator stretches by 1/cos(latitude).
    double points(double meters, double latitude) const {
        return meters * pointsPerMeterAtEquator_ / std::cos(latitude * std::numbers::pi / 180);
    }

private:
    MapPoint center_;
    double factor_;
    Point half_;
    double pointsPerMeterAtEquator_;
};

struct Palette {
    Color land;
    Color grid;
    Color gridText;
};

Palette paletteFor(MapType type) {
    if (type == MapType::Satellite) {
        return {Color::rgb255(46, 64, 52), Color::rgb(1, 1, 1, 0.25), Color::rgb(1, 1, 1, 0.8)};
    }
    return {Color::rgb255(242, 239, 233), Color::rgb255(0, 0, 0, 0.12), Color::rgb255(90, 90, 90)};
}

// The smallest of 1, 2 and 5 times a power of ten that is at least the value.
double niceStep(double atLeast) {
    const double power = std::pow(10, std::floor(std::log10(atLeast)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= atLeast) return m * power;
    }
    return 10 * power;
}

// The largest of 1, 2 and 5 times a power of ten that is at most the value.
double niceBelow(double atMost) {
    const double power = std::pow(10, std::floor(std::log10(atMost)));
    for (double m : {5.0, 2.0, 1.0}) {
        if (m * power <= atMost) return m * power;
    }
    return power;
}

std::string degreesText(double value, double step, char positive, char negative) {
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f°%c", decimals, std::abs(value), value < 0 ? negative : positive);
    return text;
}

// Calls `draw` with each multiple of `step` from `from` to `to`. None when there are more than a
// view of `extent` points could show: a centre too far out for the step to tell its neighbours
// apart, or not a number at all.
template <class Draw>
void forEachGridLine(double from, double to, double step, double extent, Draw draw) {
    const double first = std::ceil(from / step);
    const double last = std::floor(to / step);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > 4 * extent / kGridSpacing + 2) return;
    const int count = static_cast<int>(last - first);
    for (int i = 0; i <= count; ++i) draw((first + i) * step);
}

void drawGrid(Canvas& canvas, const MapView& map, const Projection& projection, const Palette& palette) {
    const Rect bounds = map.bounds();
    const auto region = map.region();
    const double degreesPerPoint = 360 / WebMercator::worldSize(map.zoomLevel());
    const double step = niceStep(kGridSpacing * degreesPerPoint);
    const ui::Font font = ui::Font::system(9);
    const double west = region.center.longitude - region.span.longitudeDelta / 2;
    const double east = region.center.longitude + region.span.longitudeDelta / 2;
    forEachGridLine(west, east, step, bounds.width, [&](double lon) {
        const double x = projection.point(Coordinate{region.center.latitude, lon}).x;
        canvas.line({x, 0}, {x, bounds.height}, palette.grid, 1);
        canvas.text(degreesText(lon, step, 'E', 'W'), font, palette.gridText, {x + 2, bounds.height - 28, 70, 12});
    });
    const double south = std::max(region.center.latitude - region.span.latitudeDelta / 2, -WebMercator::kMaxLatitude);
    const double north = std::min(region.center.latitude + region.span.latitudeDelta / 2, WebMercator::kMaxLatitude);
    forEachGridLine(south, north, step, bounds.height, [&](double lat) {
        const double y = projection.point(Coordinate{lat, region.center.longitude}).y;
        canvas.line({0, y}, {bounds.width, y}, palette.grid, 1);
        canvas.text(degreesText(lat, step, 'N', 'S'), font, palette.gridText, {2, y - 12, 70, 12});
    });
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

// Strokes a line of any number of points in time linear in them. Points closer than half a pixel
// to the last one kept are left out, and the path is stroked a few segments at a time: one
// stroke of a long path costs more than its length. A translucent line is drawn opaque into a
// group painted once with its alpha, so that its pieces are not blended twice where they meet.
void strokeLine(cairo_t* cr, const Projection& projection, const Polyline& line, const OverlayView& look) {
    if (!look.strokeColor() || !(look.lineWidth() > 0) || line.pointCount() < 2) return;
    constexpr int kSegmentsPerStroke = 64;
    double pixelX = 1, pixelY = 0;
    cairo_user_to_device_distance(cr, &pixelX, &pixelY);
    const double pixelsPerPoint = std::hypot(pixelX, pixelY);
    const double leftOut = pixelsPerPoint > 0 ? 0.5 / pixelsPerPoint : 0;  // in points
    const double leftOutSquared = leftOut * leftOut;
    const Color& color = *look.strokeColor();
    const bool translucent = color.alpha < 1;
    if (translucent) cairo_push_group(cr);
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    cairo_set_line_width(cr, look.lineWidth());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const auto& points = line.points();
    Point kept = projection.point(points.front());
    cairo_move_to(cr, kept.x, kept.y);
    int segments = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point p = projection.point(points[i]);
        const bool lastPoint = i + 1 == points.size();
        const double dx = p.x - kept.x;
        const double dy = p.y - kept.y;
        if (!lastPoint && dx * dx + dy * dy < leftOutSquared) continue;
        cairo_line_to(cr, p.x, p.y);
        kept = p;
        if (++segments == kSegmentsPerStroke && !lastPoint) {
            cairo_stroke(cr);
            cairo_move_to(cr, p.x, p.y);
            segments = 0;
        }
    }
    cairo_stroke(cr);
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, color.alpha);
    }
}

void drawOverlay(cairo_t* cr, const Projection& projection, const OverlayView& look) {
    if (const auto* line = dynamic_cast<const Polyline*>(look.overlay().get())) {
        strokeLine(cr, projection, *line, look);
    } else if (const auto* circle = dynamic_cast<const Circle*>(look.overlay().get())) {
        const Point c = projection.point(circle->coordinate());
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, projection.points(circle->radius(), circle->coordinate().latitude), 0, 2 * std::numbers::pi);
        paint(cr, look);
    }
}

void drawUserLocation(Canvas& canvas, const MapView& map, const Projection& projection) {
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

void drawScaleBar(Canvas& canvas, const MapView& map, const Projection& projection) {
    const double pointsPerMeter = projection.points(1, map.centerCoordinate().latitude);
    if (!(pointsPerMeter > 0) || !std::isfinite(pointsPerMeter)) return;
    const double meters = niceBelow(kScaleBarMaxWidth / pointsPerMeter);
    const double width = meters * pointsPerMeter;
    const double left = 10;
    const double base = map.bounds().height - 10;
    const Color ink = map.mapType() == MapType::Satellite ? Color::white() : Color::rgb255(40, 40, 40);
    canvas.line({left, base}, {left + width, base}, ink, 2);
    canvas.line({left, base - 5}, {left, base + 1}, ink, 2);
    canvas.line({left + width, base - 5}, {left + width, base + 1}, ink, 2);
    char text[32];
    if (meters >= 1000) {
        std::snprintf(text, sizeof text, "%g km", meters / 1000);
    } else {
        std::snprintf(text, sizeof text, "%g m", meters);
    }
    canvas.text(text, ui::Font::system(10), ink, {left + width + 4, base - 8, 60, 12});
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
    const Projection projection(map);
    canvas.save();
    canvas.clip(bounds);
    canvas.fill(bounds, palette.land);
    drawGrid(canvas, map, projection, palette);
    for (const auto& overlay : map.overlays()) {
        if (const auto look = map.viewForOverlay(*overlay)) drawOverlay(canvas.context(), projection, *look);
    }
    drawUserLocation(canvas, map, projection);
    drawScaleBar(canvas, map, projection);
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
