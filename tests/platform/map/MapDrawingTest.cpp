/*
 * Renders map views into images and checks their pixels: where polylines ink and how far from
 * their segment, that a dense back-and-forth translucent line looks like its two-point version,
 * and that a translucent line inks wherever an opaque one does. It also checks that extreme
 * centres and zooms still return a picture, that circles scale with zoom and picture scale, where
 * annotation images land, ground tints, the location dot, and where degree labels and the scale
 * bar are laid out. MapFixture builds a square map centred at 30,114 whose StylingDelegate styles
 * each overlay with colours the test sets before adding it. picture() renders at a scale and fails
 * the test if no image comes back.
 */
#include "platform/map/MapDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>
#include <memory>
#include <numbers>
#include <optional>

#include "platform/map/Circle.h"
#include "platform/map/MapMarkings.h"
#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Renderer.h"

namespace platform::map {
namespace {

using ui::Color;
using ui::Image;
using ui::Point;

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const Color kGreen = Color::rgb(0, 1, 0);

// Allows 0.05 per channel and requires near-full alpha, so antialiased edge pixels and translucent
// blends do not count as the colour.
bool near(const Color& a, const Color& b) {
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05 &&
           a.alpha > 0.95;
}

// Styles every overlay with the colours given; the annotation view comes from the test.
class StylingDelegate : public MapViewDelegate {
public:
    // Returns the same view for every annotation; it is null unless the test sets one.
    std::shared_ptr<AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) override {
        return annotationView;
    }
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<Overlay>& o) override {
        // Makes a new overlay view on each request, styled with the fields as they stand when the
        // map asks, so tests set them before adding overlays.
        auto view = std::make_shared<OverlayView>(o);
        view->setStrokeColor(stroke);
        view->setFillColor(fill);
        view->setLineWidth(lineWidth);
        return view;
    }
    std::shared_ptr<AnnotationView> annotationView;
    // An unset stroke or fill is passed on unset, which the bare-ground pictures use.
    std::optional<Color> stroke;
    std::optional<Color> fill;
    double lineWidth = 0;
};

struct MapFixture {
    // The side defaults to 200 points, and the centre 30,114 is the point the tests' coordinates
    // sit near.
    explicit MapFixture(double side = 200) : map(std::make_shared<MapView>(ui::Rect{0, 0, side, side})) {
        map->setDelegate(delegate);
        map->setCenterCoordinate({30, 114});
    }
    // Pixel coordinates are point coordinates times the scale; the tests below rely on this when
    // they multiply points by 2.
    Image picture(double scale = 1) {
        auto picture = ui::Renderer::picture(*map, scale);
        EXPECT_TRUE(picture);
        return *picture;
    }
    std::shared_ptr<StylingDelegate> delegate = std::make_shared<StylingDelegate>();
    std::shared_ptr<MapView> map;
};

TEST(MapDrawingTest, PolylineInksBetweenItsProjectedEndsOnly) {
    MapFixture fixture;
    fixture.delegate->stroke = kRed;
    fixture.delegate->lineWidth = 4;
    fixture.map->setZoomLevel(14);
    const Coordinate from{29.995, 113.99};
    const Coordinate to{30.004, 114.006};
    fixture.map->addOverlay(Polyline::withCoordinates({from, to}));
    const Point a = fixture.map->convertCoordinate(from);
    const Point b = fixture.map->convertCoordinate(to);
    // Asserts the segment is over 50 points wide, so the samples at 0.1, 0.5 and 0.9 fall on
    // distinct pixels.
    ASSERT_GT(b.x - a.x, 50) << "the fixture's line spans the view";
    const Image picture = fixture.picture();
    for (double t : {0.1, 0.5, 0.9}) {
        const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        EXPECT_TRUE(near(picture.pixel(static_cast<int>(p.x), static_cast<int>(p.y)), kRed)) << "at " << t;
    }
    // No red pixel lies farther than the line's half width (and its round caps) from the segment.
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            if (!near(picture.pixel(x, y), kRed)) continue;
            const double dx = b.x - a.x, dy = b.y - a.y;
            // Projects the pixel's centre onto the segment and clamps the parameter to 0..1, so
            // past either end the distance is measured to the end point, which is what a round cap
            // covers.
            const double t = std::clamp(((x + 0.5 - a.x) * dx + (y + 0.5 - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double distance = std::hypot(x + 0.5 - (a.x + t * dx), y + 0.5 - (a.y + t * dy));
            // Half of the width 4 is 2 points; the bound of 3 leaves one point for antialiasing.
            ASSERT_LE(distance, 3.0) << "red at " << x << "," << y;
        }
    }
}

// Takes the largest difference over the three colour channels and ignores alpha.
double channelDifference(const Color& p, const Color& q) {
    return std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
}

TEST(MapDrawingTest, ALongTranslucentLineLooksLikeItsFewPointsBlendedOnce) {
    // A line to and fro over one segment many times, in steps far under a pixel: inside, the
    // picture is that of the segment alone, its colour laid once over the ground however often
    // it passes; only the antialiased edges may differ, and no ink lies off the segment.
    const Coordinate from{29.998, 113.996};
    const Coordinate to{30.002, 114.004};
    std::vector<Coordinate> dense;
    // Six passes of 2001 points each, 12006 in all, so the line covers the segment six times.
    for (int pass = 0; pass < 6; ++pass) {
        for (int i = 0; i <= 2000; ++i) {
            // Odd passes run t from 1 back to 0, so the line turns back at each end.
            const double t = (pass % 2 ? 2000 - i : i) / 2000.0;
            dense.push_back({from.latitude + t * (to.latitude - from.latitude),
                             from.longitude + t * (to.longitude - from.longitude)});
        }
    }
    const Color translucent = Color::rgb(1, 0, 0, 0.5);
    // Tests the translucent stroke at scales 1 and 2, with opaque red at scale 2 as a control.
    for (const auto& [stroke, scale] : {std::pair{translucent, 1.0}, std::pair{translucent, 2.0}, std::pair{kRed, 2.0}}) {
        SCOPED_TRACE(stroke.describe() + " at scale " + std::to_string(scale));
        MapFixture few;
        MapFixture many;
        for (MapFixture* fixture : {&few, &many}) {
            fixture->delegate->stroke = stroke;
            fixture->delegate->lineWidth = 4;
            fixture->map->setZoomLevel(15);
        }
        few.map->addOverlay(Polyline::withCoordinates({from, to}));
        many.map->addOverlay(Polyline::withCoordinates(dense));
        const Image expected = few.picture(scale);
        const Image drawn = many.picture(scale);
        const Point a = few.map->convertCoordinate(from);
        const Point b = few.map->convertCoordinate(to);
        // Inside the line the colours must agree within 0.02; laying the half-alpha red once per
        // pass would push these pixels toward opaque red.
        for (double t : {0.2, 0.4, 0.7}) {
            // Converts the point on the segment to pixels by multiplying by the scale.
            const int x = static_cast<int>((a.x + t * (b.x - a.x)) * scale);
            const int y = static_cast<int>((a.y + t * (b.y - a.y)) * scale);
            EXPECT_LT(channelDifference(drawn.pixel(x, y), expected.pixel(x, y)), 0.02) << "at " << t;
        }
        const double dx = (b.x - a.x) * scale, dy = (b.y - a.y) * scale;
        for (int y = 0; y < drawn.pixelHeight(); ++y) {
            for (int x = 0; x < drawn.pixelWidth(); ++x) {
                // Differences under 0.08 are treated as edge noise. Larger ones must lie within
                // the half width 2 plus one point, in pixels: 3 at scale 1, 6 at scale 2.
                if (channelDifference(drawn.pixel(x, y), expected.pixel(x, y)) < 0.08) continue;
                const double u = std::clamp(((x + 0.5 - a.x * scale) * dx + (y + 0.5 - a.y * scale) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                const double off = std::hypot(x + 0.5 - (a.x * scale + u * dx), y + 0.5 - (a.y * scale + u * dy));
                ASSERT_LE(off, (2 + 1) * scale) << "a difference off the line's edge at " << x << "," << y;
            }
        }
    }
}

TEST(MapDrawingTest, ATranslucentLineInksWhereTheOpaqueOneDoes) {
    // Its round caps and edges included, and where it runs off the map.
    const std::vector<Coordinate> line{{29.999, 113.998}, {30.0005, 114.001}, {30.003, 114.02}};
    // Renders at scale 2 with width 8; a null stroke adds no line and gives the bare ground.
    auto pictureWith = [&](std::optional<Color> stroke) {
        MapFixture fixture;
        fixture.delegate->stroke = stroke;
        fixture.delegate->lineWidth = 8;
        fixture.map->setZoomLevel(15);
        if (stroke) fixture.map->addOverlay(Polyline::withCoordinates(line));
        return fixture.picture(2);
    };
    const Image bare = pictureWith(std::nullopt);
    const Image opaque = pictureWith(kRed);
    const Image translucent = pictureWith(Color::rgb(1, 0, 0, 0.5));
    int inked = 0;
    for (int y = 0; y < bare.pixelHeight(); ++y) {
        for (int x = 0; x < bare.pixelWidth(); ++x) {
            // A pixel the opaque line changed by at least 0.3 counts as inked, and the translucent
            // line must change that pixel by more than 0.1.
            if (channelDifference(opaque.pixel(x, y), bare.pixel(x, y)) < 0.3) continue;
            ++inked;
            ASSERT_GT(channelDifference(translucent.pixel(x, y), bare.pixel(x, y)), 0.1) << "no ink at " << x << "," << y;
        }
    }
    // Requires some inked pixel, so the loop cannot pass vacuously.
    EXPECT_GT(inked, 0);
}

TEST(MapDrawingTest, AnyCentreAndZoomDrawInBoundedTime) {
    // Each picture must come back: a grid step that cannot move the centre's longitude, or a
    // centre that is no number, once kept the grid drawing forever.
    const double huge = 1e17;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Uses huge, infinite and NaN longitudes, latitudes and zooms. Each case only has to return a
    // picture; its pixels are not examined.
    const struct {
        Coordinate centre;
        double zoom;
    } cases[] = {
        {{30, huge}, 15},   {{30, -huge}, 3},  {{huge, 114}, 21},   {{30, 1e308}, 21}, {{30, inf}, 12},
        {{-inf, 114}, 12},  {{nan, nan}, 12},  {{30, 114}, nan},    {{30, 114}, inf},  {{30, 114}, -1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.latitude) + "," + std::to_string(c.centre.longitude) + " zoom " +
                     std::to_string(c.zoom));
        MapFixture fixture;
        fixture.delegate->stroke = Color::rgb(1, 0, 0, 0.5);
        fixture.delegate->fill = kBlue;
        fixture.delegate->lineWidth = 3;
        // A polyline ending at a huge longitude, a filled circle and the location dot make the
        // line, fill and dot drawing all run under the bad centre and zoom.
        fixture.map->addOverlay(Polyline::withCoordinates({{30, 114}, {30.01, 114.01}, {30, huge}}));
        fixture.map->addOverlay(std::make_shared<Circle>(Coordinate{30, 114}, 1000));
        fixture.map->setShowsUserLocation(true);
        fixture.map->updateLocationData({Coordinate{30, 114}, std::nullopt});
        fixture.map->setCenterCoordinate(c.centre);
        fixture.map->setZoomLevel(c.zoom);
        fixture.picture(2);
    }
}

// The radius in pixels of the filled disc at the picture's centre, read along its middle row.
int discRadius(const Image& picture) {
    // Walks right from the middle pixel while it stays blue; the count is the radius in pixels,
    // and 0 if the middle is not blue.
    const int cy = picture.pixelHeight() / 2;
    int x = picture.pixelWidth() / 2;
    while (x < picture.pixelWidth() && near(picture.pixel(x, cy), kBlue)) ++x;
    return x - picture.pixelWidth() / 2;
}

TEST(MapDrawingTest, CircleOfMetresScalesWithTheZoom) {
    MapFixture fixture;
    fixture.delegate->fill = kBlue;
    fixture.map->addOverlay(std::make_shared<Circle>(Coordinate{30, 114}, 1000));
    // 1,000 m at 30° latitude, in points at zoom 12: the world's width over the equator's length,
    // stretched by 1/cos(latitude).
    const double atTwelve = 1000 * 256 * std::exp2(12) / (2 * std::numbers::pi * 6378137) / std::cos(std::numbers::pi / 6);
    const struct {
        double zoom;
        double scale;
        double expected;
    } cases[] = {{12, 1, atTwelve}, {13, 1, 2 * atTwelve}, {12, 2, 2 * atTwelve}};
    for (const auto& c : cases) {
        fixture.map->setZoomLevel(c.zoom);
        // The same fixture is re-zoomed for each case; 1.5 pixels of tolerance absorbs the
        // antialiased rim.
        EXPECT_NEAR(discRadius(fixture.picture(c.scale)), c.expected, 1.5) << "zoom " << c.zoom << " scale " << c.scale;
    }
}

TEST(MapDrawingTest, AnnotationImageIsCentredOnItsPointPlusOffset) {
    MapFixture fixture;
    auto annotation = std::make_shared<PointAnnotation>(Coordinate{30.003, 113.996});
    auto view = std::make_shared<AnnotationView>(annotation, "");
    // A 10 by 6 point image drawn at scale 2 should cover 20 by 12 pixels, within one pixel.
    view->setImage(*Image::filled(10, 6, kGreen), "green");
    view->setCenterOffset({7, -9});
    fixture.delegate->annotationView = view;
    fixture.map->setZoomLevel(15);
    fixture.map->addAnnotation(annotation);
    const Point p = fixture.map->convertCoordinate(annotation->coordinate());
    const Image picture = fixture.picture(2);
    int minX = picture.pixelWidth(), maxX = -1, minY = picture.pixelHeight(), maxY = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            if (!near(picture.pixel(x, y), kGreen)) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    EXPECT_NEAR(maxX - minX + 1, 20, 1);
    EXPECT_NEAR(maxY - minY + 1, 12, 1);
    // The green box's centre, taken over the inclusive pixel range, must be twice the annotation's
    // point moved by the offset (7, -9).
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 2 * (p.x + 7), 1);
    EXPECT_NEAR((minY + maxY + 1) / 2.0, 2 * (p.y - 9), 1);
}

TEST(MapDrawingTest, GroundOfEachTypeAndThePhonesPosition) {
    MapFixture fixture;
    fixture.map->setZoomLevel(12);
    // Samples the standard ground once so the satellite tint can be compared with it.
    const Color standard = fixture.picture().pixel(105, 105);
    fixture.map->setMapType(MapType::Satellite);
    // Compares the described colours, so any difference between the two grounds passes.
    EXPECT_NE(fixture.picture().pixel(105, 105).describe(), standard.describe()) << "satellite is tinted apart";
    fixture.map->setShowsUserLocation(true);
    fixture.map->updateLocationData({Coordinate{30, 114}, std::nullopt});
    LocationViewStyle style;
    // The fix at 30,114 is the centre 100,100; an offset of 20,0 moves the dot to 120,100 and
    // leaves the centre without the dot colour.
    style.offset = {20, 0};
    fixture.map->updateLocationView(style);
    const Image picture = fixture.picture();
    EXPECT_TRUE(near(picture.pixel(120, 100), Color::rgb255(0, 122, 255))) << "the dot, moved by the style's offset";
    EXPECT_FALSE(near(picture.pixel(100, 100), Color::rgb255(0, 122, 255)));
}

TEST(MapDrawingTest, AFenceOfWhiteAtHalfStandsOutOfTheGroundOfEachType) {
    // The geofence's look: white at half alpha inside, a thin light grey edge.
    for (const MapType type : {MapType::Standard, MapType::Satellite}) {
        SCOPED_TRACE(type == MapType::Standard ? "standard" : "satellite");
        MapFixture fixture(320);
        fixture.delegate->fill = Color::rgb(1, 1, 1, 0.5);
        fixture.delegate->stroke = Color::rgb(0.8, 0.8, 0.8, 0.5);
        fixture.delegate->lineWidth = 0.5;
        fixture.map->setMapType(type);
        fixture.map->setZoomLevel(14);
        fixture.map->addOverlay(std::make_shared<Circle>(Coordinate{30, 114}, 800));
        const Image picture = fixture.picture(2);
        const Point centre = fixture.map->convertCoordinate({30, 114});
        // The radius in points is the height 0.0072 degrees of latitude spans north of the centre;
        // it must exceed 60 so the samples fall well inside and outside.
        const double radius = fixture.map->convertCoordinate({30, 114}).y - fixture.map->convertCoordinate({30.0072, 114}).y;
        ASSERT_GT(radius, 60) << "800 m, about 0.0072 degrees of latitude";
        // Lays out the same grid lines the picture draws, so the samples can avoid them.
        const MapMarkings markings = MapMarkings::layOut(*fixture.map, MapProjection(*fixture.map));
        auto offLines = [](const std::vector<double>& lines, double at) {
            return std::none_of(lines.begin(), lines.end(), [&](double line) { return std::abs(line - at) < 3; });
        };
        // Samples a row 3.5 points below the centre, or 3.5 points above it if a latitude line
        // lies within 3 points of the lower row.
        const double row = offLines(markings.latitudeLines, centre.y + 3.5) ? centre.y + 3.5 : centre.y - 3.5;
        int compared = 0;
        for (const double side : {-1.0, 1.0}) {
            // Compares points 4 inside and 4 outside the circle's edge on each side, skipping a
            // side where a longitude line falls near either sample.
            const double inside = centre.x + side * (radius - 4);
            const double outside = centre.x + side * (radius + 4);
            if (!offLines(markings.longitudeLines, inside) || !offLines(markings.longitudeLines, outside)) continue;
            // Doubles the point coordinates to address pixels in the scale-2 picture.
            const Color in = picture.pixel(static_cast<int>(inside * 2), static_cast<int>(row * 2));
            const Color out = picture.pixel(static_cast<int>(outside * 2), static_cast<int>(row * 2));
            EXPECT_GT(channelDifference(in, out), 0.08) << in.describe() << " inside, " << out.describe() << " outside";
            ++compared;
        }
        // At least one side must have been clear of grid lines and compared.
        EXPECT_GT(compared, 0);
    }
}

// A map in a screen, with panels drawn over its top and its bottom.
struct CoveredMap {
    // The map spans y 20 to 480. The top panel covers 20 to 90, and the bottom panel 420 to 480
    // sits inside a bare holder; in the map's points the panels cover 0 to 70 and 400 to 460.
    CoveredMap() {
        screen->addSubview(fixture.map);
        fixture.map->setFrame({0, 20, 320, 460});
        top->setBackgroundColor(Color::white());
        bottom->setBackgroundColor(Color::white());
        // A bare container is looked through to what it holds.
        auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
        holder->addSubview(bottom);
        screen->addSubview(top);
        screen->addSubview(holder);
    }
    // Starts the map as a 320-point square; the constructor then gives it a 320 by 460 frame.
    MapFixture fixture{320};
    std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::View> top = std::make_shared<ui::View>(ui::Rect{0, 20, 320, 70});
    std::shared_ptr<ui::View> bottom = std::make_shared<ui::View>(ui::Rect{0, 420, 320, 60});
};

bool overlap(const ui::Rect& a, const ui::Rect& b) {
    // Uses strict comparisons, so rectangles that only share an edge do not overlap.
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST(MapDrawingTest, DegreesAndTheScaleBarKeepClearOfEachOtherAndOfPanelsOverTheMap) {
    CoveredMap covered;
    // Expects only the two white panels, converted into the map's points; the bare holder is not
    // among them.
    const std::vector<ui::Rect> panels = MapMarkings::coveringViews(*covered.fixture.map);
    ASSERT_EQ(panels.size(), 2U);
    EXPECT_EQ(panels[0], (ui::Rect{0, 0, 320, 70})) << "in the map's points";
    EXPECT_EQ(panels[1], (ui::Rect{0, 400, 320, 60}));
    // Covers four zooms and centres in both hemispheres; each layout must hold every check below.
    for (const double zoom : {11.0, 14.5, 16.0, 19.0}) {
        for (const Coordinate centre : {Coordinate{22.5431, 113.9364}, Coordinate{30, 114}, Coordinate{-33.9, 151.2}}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + " at " + std::to_string(centre.latitude));
            covered.fixture.map->setCenterCoordinate(centre);
            covered.fixture.map->setZoomLevel(zoom);
            const MapMarkings markings = MapMarkings::layOut(*covered.fixture.map, MapProjection(*covered.fixture.map));
            ASSERT_TRUE(markings.scaleBar);
            std::vector<ui::Rect> boxes{markings.scaleBar->box};
            for (const auto& label : markings.degrees) boxes.push_back(label.box);
            // A line in the open has its degrees beside it.
            for (const double y : markings.latitudeLines) {
                // Only latitude lines at least 14 points clear of both panels must carry a label.
                if (y < 70 + 14 || y > 400 - 14) continue;
                EXPECT_TRUE(std::any_of(markings.degrees.begin(), markings.degrees.end(), [&](const auto& label) {
                    // A latitude label either rests on the line with its bottom, or starts one
                    // point below it.
                    return label.box.maxY() == y || label.box.y == y + 1;
                })) << "latitude at " << y;
            }
            for (const double x : markings.longitudeLines) {
                // Only longitude lines between 60 and 260 points must carry a label.
                if (x < 60 || x > 260) continue;
                EXPECT_TRUE(std::any_of(markings.degrees.begin(), markings.degrees.end(), [&](const auto& label) {
                    // A longitude label either starts 2 points right of the line or ends 2 points
                    // left of it.
                    return label.box.x == x + 2 || label.box.maxX() == x - 2;
                })) << "longitude at " << x;
            }
            const ui::Rect map = covered.fixture.map->bounds();
            // Checks each box once: it must lie inside the map, off both panels, and off each
            // later box, so every pair is compared a single time.
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const ui::Rect& box = boxes[i];
                EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.maxX() <= map.maxX() && box.maxY() <= map.maxY()) << "cut at the edge";
                for (const auto& panel : panels) EXPECT_FALSE(overlap(box, panel)) << "under a panel: " << i;
                for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(box, boxes[j])) << i << " on " << j;
            }
            const auto& bar = *markings.scaleBar;
            // Left to right: the box edge, the bar's start, the bar's end, the label, and the
            // box's right edge.
            EXPECT_TRUE(bar.box.x <= bar.start.x && bar.start.x + bar.width <= bar.label.box.x &&
                        bar.label.box.maxX() <= bar.box.maxX())
                << "the bar and its label inside its box";
        }
    }
}

}  // namespace
}  // namespace platform::map
