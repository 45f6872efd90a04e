#include "platform/map/MapMarkings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMeasure.h"

namespace platform::map {

namespace {

using ui::Point;
using ui::Rect;
using ui::View;

constexpr double kGridSpacing = 90;  // points between grid lines, roughly
constexpr double kScaleBarMaxWidth = 80;
constexpr double kTextHeight = 12;
constexpr double kGap = 2;
constexpr double kInvisibleAlpha = 0.01;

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

// Calls `use` with each multiple of `step` from `from` to `to`. None when there are more than a
// view of `extent` points could show: a centre too far out for the step to tell its neighbours
// apart, or not a number at all.
template <class Use>
void forEachGridLine(double from, double to, double step, double extent, Use use) {
    const double first = std::ceil(from / step);
    const double last = std::floor(to / step);
    const double lines = last - first;
    if (!std::isfinite(lines) || lines < 0 || lines > 4 * extent / kGridSpacing + 2) return;
    const int count = static_cast<int>(lines);
    for (int i = 0; i <= count; ++i) use((first + i) * step);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

bool inside(const Rect& box, const Rect& bounds) {
    return box.x >= bounds.x && box.y >= bounds.y && box.maxX() <= bounds.maxX() && box.maxY() <= bounds.maxY();
}

// The map's room for markings: what is taken grows with every box placed.
class Room {
public:
    Room(Rect bounds, std::vector<Rect> taken) : bounds_(bounds), taken_(std::move(taken)) {}

    enum class Slide { Up, Right };

    // The box moved along the slide past whatever it meets, until it meets nothing; none once it
    // leaves the map. Each step passes one taken box, so it ends.
    std::optional<Rect> take(Rect box, Slide slide) {
        while (inside(box, bounds_)) {
            const auto hit = std::find_if(taken_.begin(), taken_.end(), [&](const Rect& r) { return overlaps(r, box); });
            if (hit == taken_.end()) {
                taken_.push_back(box);
                return box;
            }
            if (slide == Slide::Up) {
                box.y = hit->y - kGap - box.height;
            } else {
                box.x = hit->maxX() + kGap;
            }
        }
        return std::nullopt;
    }

private:
    Rect bounds_;
    std::vector<Rect> taken_;
};

double textWidth(const std::string& text, double fontSize) {
    return std::ceil(ui::TextMeasure::sizeOf(text, ui::Font::system(fontSize), {}).width);
}

std::optional<MapMarkings::ScaleBar> placeScaleBar(const MapView& map, const MapProjection& projection, Room& room) {
    const double pointsPerMeter = projection.points(1, map.centerCoordinate().latitude);
    if (!(pointsPerMeter > 0) || !std::isfinite(pointsPerMeter)) return std::nullopt;
    const double meters = niceBelow(kScaleBarMaxWidth / pointsPerMeter);
    char text[32];
    if (meters >= 1000) {
        std::snprintf(text, sizeof text, "%g km", meters / 1000);
    } else {
        std::snprintf(text, sizeof text, "%g m", meters);
    }
    MapMarkings::ScaleBar bar;
    bar.width = meters * pointsPerMeter;
    bar.label.text = text;
    // The bar's line lies 8 points under the box's top: its ticks rise 6 above it, its label 8.
    constexpr double kLeft = 10;
    constexpr double kLineFromTop = 8;
    const double labelWidth = textWidth(bar.label.text, MapMarkings::kScaleFontSize);
    const Rect first{kLeft - 1, map.bounds().height - 10 - kLineFromTop, bar.width + 6 + labelWidth, kTextHeight};
    const auto box = room.take(first, Room::Slide::Up);
    if (!box) return std::nullopt;
    bar.box = *box;
    bar.start = {kLeft, box->y + kLineFromTop};
    bar.label.box = {kLeft + bar.width + 4, box->y, labelWidth, kTextHeight};
    return bar;
}

// Where the view's origin lies in its root's points.
Point originInRoot(const View& view) {
    Point origin{};
    for (const View* v = &view; v->superview(); v = v->superview()) {
        origin.x += v->frame().x;
        origin.y += v->frame().y;
        if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(v->superview())) {
            origin.x -= scroll->contentOffset().x;
            origin.y -= scroll->contentOffset().y;
        }
    }
    return origin;
}

// A view hides what lies under its frame when it has a ground of its own, or is a kind that
// draws itself and holds nothing. Through a dimming layer, a bare container or a kind made of
// its subviews only those subviews hide anything.
bool hidesItsFrame(const View& view) {
    constexpr double kSeeThrough = 0.5;
    if (view.backgroundColor() && view.backgroundColor()->alpha >= kSeeThrough) return true;
    return typeid(view) != typeid(View) && view.subviews().empty();
}

void addCovering(const View& view, Point mapOrigin, const Rect& mapBounds, std::vector<Rect>& out) {
    if (view.isHidden() || view.alpha() < kInvisibleAlpha) return;
    if (!hidesItsFrame(view)) {
        for (const auto& child : view.subviews()) addCovering(*child, mapOrigin, mapBounds, out);
        return;
    }
    const Point origin = originInRoot(view);
    const Rect frame{origin.x - mapOrigin.x, origin.y - mapOrigin.y, view.frame().width, view.frame().height};
    if (overlaps(frame, mapBounds)) out.push_back(frame);
}

}  // namespace

std::vector<Rect> MapMarkings::coveringViews(const MapView& map) {
    std::vector<Rect> out;
    const Point mapOrigin = originInRoot(map);
    const Rect bounds = map.bounds();
    // The markers and bubbles on the map: each view's frame is its picture.
    for (const auto& marker : map.subviews()) {
        if (!marker->isHidden() && marker->alpha() >= kInvisibleAlpha && overlaps(marker->frame(), bounds)) {
            out.push_back(marker->frame());
        }
    }
    for (const View* child = &map; const View* parent = child->superview(); child = parent) {
        const auto& siblings = parent->subviews();
        auto after = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == child; });
        if (after == siblings.end()) continue;
        for (++after; after != siblings.end(); ++after) addCovering(**after, mapOrigin, bounds, out);
    }
    return out;
}

MapMarkings MapMarkings::layOut(const MapView& map, const MapProjection& projection) {
    MapMarkings markings;
    const Rect bounds = map.bounds();
    Room room(bounds, coveringViews(map));
    markings.scaleBar = placeScaleBar(map, projection, room);

    const auto region = map.region();
    const double step = niceStep(kGridSpacing * 360 / WebMercator::worldSize(map.zoomLevel()));
    const double west = region.center.longitude - region.span.longitudeDelta / 2;
    const double east = region.center.longitude + region.span.longitudeDelta / 2;
    forEachGridLine(west, east, step, bounds.width, [&](double lon) {
        const double x = projection.point(Coordinate{region.center.latitude, lon}).x;
        markings.longitudeLines.push_back(x);
        std::string text = degreesText(lon, step, 'E', 'W');
        const double width = textWidth(text, kDegreesFontSize);
        const double bottom = bounds.height - kGap - kTextHeight;
        auto box = room.take({x + kGap, bottom, width, kTextHeight}, Room::Slide::Up);
        if (!box) box = room.take({x - kGap - width, bottom, width, kTextHeight}, Room::Slide::Up);
        if (box) markings.degrees.push_back({std::move(text), *box});
    });
    const double south = std::max(region.center.latitude - region.span.latitudeDelta / 2, -WebMercator::kMaxLatitude);
    const double north = std::min(region.center.latitude + region.span.latitudeDelta / 2, WebMercator::kMaxLatitude);
    forEachGridLine(south, north, step, bounds.height, [&](double lat) {
        const double y = projection.point(Coordinate{lat, region.center.longitude}).y;
        markings.latitudeLines.push_back(y);
        std::string text = degreesText(lat, step, 'N', 'S');
        const double width = textWidth(text, kDegreesFontSize);
        auto box = room.take({kGap, y - kTextHeight, width, kTextHeight}, Room::Slide::Right);
        if (!box) box = room.take({kGap, y + 1, width, kTextHeight}, Room::Slide::Right);
        if (box) markings.degrees.push_back({std::move(text), *box});
    });
    return markings;
}

}  // namespace platform::map
