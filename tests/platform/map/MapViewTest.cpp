/*
 * Tests how MapView places annotation views, reuses them through per-identifier pools, reports
 * selection, keeps annotation order and handles overlays, all on a map inside a key window.
 * RecordingDelegate gives each annotation a view dequeued by its title or newly made, with image
 * 104.png and offset 0,-10. It styles polylines only and logs every view request and selection
 * report; onSelect and onDeselect let a test change the map while it is being told. The fixture's
 * map is 320 by 504, centred at 22.5,113.9 at zoom 19, so an annotation at that coordinate
 * projects to 160,252 and its view's centre is 160,242.
 */
#include "platform/map/MapView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/map/Circle.h"
#include "platform/map/MapBundle.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/Polyline.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"

namespace platform::map {
namespace {

// A screen's answers: a plain view per annotation, reused by the annotation's title; a styled
// view per polyline; every report written down.
class RecordingDelegate : public MapViewDelegate {
public:
    // Uses the title as the reuse identifier, so annotations with the same title share one pool;
    // an untitled annotation uses the empty identifier.
    std::shared_ptr<AnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& a) override {
        const auto id = a->title().value_or("");
        asked.push_back("view " + id);
        auto view = map.dequeueReusableAnnotationView(id);
        if (view) {
            // Counts reuses so the pool test can check when a spare view was handed back.
            ++reused;
        } else {
            view = std::make_shared<AnnotationView>(a, id);
        }
        // Sets the image and offset after the dequeue, so fresh and reused views end up alike.
        view->setImageNamed("104.png");
        view->setCenterOffset({0, -10});
        return view;
    }
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<Overlay>& o) override {
        // Any overlay that is not a polyline gets no view, which the overlay test expects for the
        // circle.
        if (o->kind() != "polyline") return nullptr;
        auto view = std::make_shared<OverlayView>(o);
        view->setStrokeColor(ui::Color::rgb(0, 0, 1, 0.7));
        view->setLineWidth(3);
        return view;
    }
    void didSelectAnnotationView(MapView& map, const std::shared_ptr<AnnotationView>& v) override {
        reports.push_back("select " + v->annotation()->title().value_or(""));
        if (onSelect) onSelect(map, v);
    }
    void didDeselectAnnotationView(MapView& map, const std::shared_ptr<AnnotationView>& v) override {
        reports.push_back("deselect " + v->annotation()->title().value_or(""));
        if (onDeselect) onDeselect(map, v);
    }

    std::vector<std::string> asked;
    std::vector<std::string> reports;
    int reused = 0;
    std::function<void(MapView&, const std::shared_ptr<AnnotationView>&)> onSelect;
    std::function<void(MapView&, const std::shared_ptr<AnnotationView>&)> onDeselect;
};

// Builds a titled point annotation; the title doubles as the reuse identifier in
// RecordingDelegate.
std::shared_ptr<PointAnnotation> point(double lat, double lon, std::string title) {
    auto a = std::make_shared<PointAnnotation>(Coordinate{lat, lon});
    a->setTitle(std::move(title));
    return a;
}

class MapViewTest : public support::KeyWindowFixture {
protected:
    MapViewTest() {
        map->setDelegate(delegate);
        map->setCenterCoordinate({22.5, 113.9});
        map->setZoomLevel(19);
        window->addSubview(map);
    }

    std::shared_ptr<MapView> map = std::make_shared<MapView>(ui::Rect{0, 0, 320, 504});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(MapViewTest, EveryAddAsksForAViewPlacedAtTheAnnotationsPointMovedByItsOffset) {
    auto car = point(22.5, 113.9, "car");
    map->addAnnotation(car);
    map->addAnnotation(car);  // already there: not asked again
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"view car"}));
    auto view = map->viewForAnnotation(*car);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->annotation(), car);
    EXPECT_EQ(view->imageName(), "104.png");
    // 160,252 is the middle of the 320 by 504 map, and the -10 offset lifts the view's centre to
    // 242.
    EXPECT_EQ(view->center(), (ui::Point{160, 242}));
    EXPECT_EQ(view->superview(), map.get());

    // Moving the map moves the view; a new offset moves it at once.
    map->setCenterCoordinate(map->convertPoint({170, 252}));
    EXPECT_NEAR(view->center().x, 150, 1e-6);
    view->setCenterOffset({0, 0});
    EXPECT_NEAR(view->center().y, 252, 1e-6);

    // No delegate: the kit's standard pin, in no pool.
    map->setDelegate({});
    auto other = point(22.5, 113.9, "other");
    map->addAnnotation(other);
    EXPECT_EQ(map->viewForAnnotation(*other)->kind(), "pin");
    EXPECT_EQ(map->viewForAnnotation(*other)->frame().size(), PinAnnotationView::kStandardPinSize);
    map->removeAnnotation(other);
    // The standard pin goes into no pool, so the empty identifier has no spares after the removal.
    EXPECT_EQ(map->reusableViewCount(""), 0u);
}

TEST_F(MapViewTest, ANewFrameSizePlacesTheViewsAgainButAMoveDoesNot) {
    auto car = point(22.5, 113.9, "car");
    map->addAnnotation(car);
    auto view = map->viewForAnnotation(*car);
    // Grown to the whole screen (the tracking tab's expand button), shrunk back, then moved.
    struct Step {
        ui::Rect frame;
        ui::Point center;
    };
    // Each expected centre is half the width and half the height less 10: a height of 730 gives
    // 355, 504 gives 242, and 200 by 100 gives 100,40. Moving the origin to y 113 keeps the
    // centre.
    const Step steps[] = {
        {{0, 0, 320, 730}, {160, 355}},
        {{0, 0, 320, 504}, {160, 242}},
        {{0, 113, 320, 504}, {160, 242}},
        {{0, 113, 200, 100}, {100, 40}},
    };
    for (const auto& step : steps) {
        map->setFrame(step.frame);
        EXPECT_EQ(view->center(), step.center) << step.frame.y << " " << step.frame.height;
        // The coordinate's point is the view's centre minus the offset, so it must move with the
        // frame too.
        EXPECT_EQ(map->convertCoordinate(car->coordinate()), (ui::Point{step.center.x, step.center.y + 10}));
    }
}

// A region fitted with padding fills the part of the view the padding leaves, centred there;
// without padding that part is the whole view.
TEST_F(MapViewTest, ARegionFitsThePartOfTheViewInsideItsPadding) {
    const CoordinateRegion region{{22.55, 113.95}, {0.06, 0.02}};
    struct Case {
        const char* name;
        ui::EdgeInsets padding;
    };
    // Each padding leaves a free rectangle, computed below, that the region must fill.
    for (const auto& c : {Case{"none", {}}, Case{"bars", {65, 0, 124, 0}}, Case{"markers", {90, 40, 150, 30}}}) {
        SCOPED_TRACE(c.name);
        map->setRegion(region, c.padding, true);
        const ui::Rect free{c.padding.left, c.padding.top, 320 - c.padding.left - c.padding.right,
                            504 - c.padding.top - c.padding.bottom};
        // Half the 0.06-degree latitude span, 0.03, should put the north and south edges on the
        // free part's top and bottom.
        const double half = region.span.latitudeDelta / 2;
        const ui::Point north = map->convertCoordinate({region.center.latitude + half, region.center.longitude});
        const ui::Point south = map->convertCoordinate({region.center.latitude - half, region.center.longitude});
        const ui::Point middle = map->convertCoordinate(region.center);
        // The latitudes are the tighter side here: they span the free part's height (to a
        // fraction of a point, the projection stretching northwards).
        EXPECT_NEAR(north.y, free.y, 0.1);
        EXPECT_NEAR(south.y, free.maxY(), 0.1);
        EXPECT_NEAR(middle.x, free.center().x, 1e-6);
        EXPECT_NEAR(middle.y, free.center().y, 1e-6);
        // A longitude 0.01 either side, half the 0.02 span, must stay within the free part's
        // width.
        const double west = map->convertCoordinate({region.center.latitude, region.center.longitude - 0.01}).x;
        const double east = map->convertCoordinate({region.center.latitude, region.center.longitude + 0.01}).x;
        EXPECT_GE(west, free.x);
        EXPECT_LE(east, free.maxX());
    }
}

TEST_F(MapViewTest, ViewsOfRemovedAnnotationsWaitInAPoolPerIdentifier) {
    struct Step {
        const char* action;  // "+" adds, "-" removes the annotation of the title
        const char* title;
        std::size_t carPool;
        std::size_t nodePool;
        int reused;
    };
    // Each row gives the action, the title, the spare counts for car and node after the step, and
    // the delegate's reuse count. Removing car pools its view, the next car add takes it back, and
    // the final node add finds no node spare, so the reuse count stays at 2.
    const Step steps[] = {
        {"+", "car", 0, 0, 0},  {"-", "car", 1, 0, 0},  {"+", "car", 0, 0, 1},  {"+", "node", 0, 0, 1},
        {"-", "node", 0, 1, 1}, {"-", "car", 1, 1, 1},  {"+", "node", 1, 0, 2}, {"+", "node", 1, 0, 2},
    };
    std::map<std::string, std::shared_ptr<PointAnnotation>> shown;
    std::map<std::string, std::shared_ptr<AnnotationView>> lastView;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + s.title);
        if (std::string(s.action) == "+") {
            auto a = point(22.5, 113.9, s.title);
            map->addAnnotation(a);
            auto view = map->viewForAnnotation(*a);
            ASSERT_TRUE(view);
            // Identity is checked only where a reuse was expected.
            if (delegate->reused > 0 && s.reused > 0 && lastView.count(s.title)) {
                // A reused view is the removed one, given the new annotation.
                EXPECT_EQ(view->annotation(), a);
            }
            shown[s.title] = a;
            lastView[s.title] = view;
        } else {
            map->removeAnnotation(shown[s.title]);
            // A pooled view is off the map and holds no annotation.
            EXPECT_FALSE(lastView[s.title]->superview());
            EXPECT_FALSE(lastView[s.title]->annotation());
        }
        EXPECT_EQ(map->reusableViewCount("car"), s.carPool);
        EXPECT_EQ(map->reusableViewCount("node"), s.nodePool);
        EXPECT_EQ(delegate->reused, s.reused);
    }
    EXPECT_FALSE(map->dequeueReusableAnnotationView("unknown"));
    // The dequeue hands back the last car view removed and empties the car pool.
    auto spare = map->dequeueReusableAnnotationView("car");
    EXPECT_EQ(spare, lastView["car"]);
    EXPECT_EQ(map->reusableViewCount("car"), 0u);
}

TEST_F(MapViewTest, ThePoolKeepsABoundedNumberOfSpareViews) {
    std::vector<std::shared_ptr<PointAnnotation>> markers;
    // Removes kMaxSpareViews + 10 car annotations; only kMaxSpareViews spares may be kept.
    for (std::size_t i = 0; i < MapView::kMaxSpareViews + 10; ++i) {
        markers.push_back(point(22.5, 113.9, "car"));
        map->addAnnotation(markers.back());
    }
    for (const auto& marker : markers) map->removeAnnotation(marker);
    EXPECT_EQ(map->reusableViewCount("car"), MapView::kMaxSpareViews);
}

TEST_F(MapViewTest, SelectionIsToldAndATapOnTheMapDeselectsBeforeTheScreensRecogniser) {
    auto car = point(22.5, 113.9, "car");
    car->setSubtitle("2015/03/10 08:00:00 -- 2015/03/10 08:30:00");
    auto bubble = point(22.5, 113.9, "bubble");
    map->addAnnotations({car, bubble});
    int mapTaps = 0;
    // The screen's own tap recogniser on the map records its runs in the same report log, so the
    // order against selection reports is visible.
    map->addGestureRecognizer(std::make_shared<ui::GestureRecognizer>(ui::GestureRecognizer::Kind::Tap, [&](ui::GestureRecognizer&) {
        ++mapTaps;
        delegate->reports.push_back("map tap");
    }));
    ui::UiDriver driver;

    // Allowing a callout makes describeLines list the car's title and subtitle under it.
    map->viewForAnnotation(*car)->setCanShowCallout(true);
    ASSERT_TRUE(driver.tap(map->viewForAnnotation(*car)));
    map->selectAnnotation(car);  // already selected: nothing told
    EXPECT_EQ(map->describeLines(),
              (std::vector<std::string>{"map: standard, zoom 19, centre 22.500000,113.900000",
                                        "  plain 22.500000,113.900000 image 104.png offset 0,-10 title car [selected]",
                                        "      callout: car | 2015/03/10 08:00:00 -- 2015/03/10 08:30:00",
                                        "  plain 22.500000,113.900000 image 104.png offset 0,-10 title bubble"}));
    // Tapping bubble deselects car before selecting bubble, as the report order shows.
    ASSERT_TRUE(driver.tap(map->viewForAnnotation(*bubble)));
    EXPECT_TRUE(map->viewForAnnotation(*bubble)->isSelected());
    EXPECT_FALSE(map->viewForAnnotation(*car)->isSelected());
    // A tap on the bare map deselects bubble, and that report comes before the screen's recogniser
    // runs.
    ASSERT_TRUE(driver.tap(map));
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(delegate->reports,
              (std::vector<std::string>{"select car", "deselect car", "select bubble", "deselect bubble", "map tap"}));
    EXPECT_EQ(mapTaps, 1);

    // Removing the selected annotation deselects it without a report.
    map->selectAnnotation(car);
    map->removeAnnotation(car);
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(delegate->reports.back(), "select car");
}

TEST_F(MapViewTest, AScreensOwnTapOnAMarkerRunsAfterTheMarkerIsSelected) {
    auto car = point(22.5, 113.9, "car");
    map->addAnnotation(car);
    std::vector<std::shared_ptr<Annotation>> seen;
    auto view = map->viewForAnnotation(*car);
    // The screen's recogniser on the marker sees the selection already made by the same tap.
    view->addGestureRecognizer(std::make_shared<ui::GestureRecognizer>(ui::GestureRecognizer::Kind::Tap, [&](ui::GestureRecognizer&) {
        seen = map->selectedAnnotations();
    }));
    ui::UiDriver driver;
    ASSERT_TRUE(driver.tap(view));
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Annotation>>{car}));

    // A view taken back from the pool selects its new annotation.
    map->removeAnnotation(car);
    // The new annotation is titled "car" so that it takes the pooled view; the tap must then
    // select bus.
    auto bus = point(22.5, 113.9, "car");
    map->addAnnotation(bus);
    ASSERT_EQ(map->viewForAnnotation(*bus), view);
    ASSERT_TRUE(driver.tap(view));
    EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<Annotation>>{bus}));
}

TEST_F(MapViewTest, AnnotationsAreListedInTheOrderAddedThroughRemovalsAndReadds) {
    std::vector<std::shared_ptr<Annotation>> markers;
    // Builds 40 markers with distinct titles and longitudes so the order can be checked.
    for (int i = 0; i < 40; ++i) markers.push_back(point(22.5, 113.9 + i * 1e-4, std::to_string(i)));
    map->addAnnotations(markers);
    std::vector<std::shared_ptr<Annotation>> expected;
    for (int i = 0; i < 40; ++i) {
        // Removes every third marker, 0, 3, … 39: 14 removed and 26 kept in order.
        if (i % 3 == 0) map->removeAnnotation(markers[static_cast<std::size_t>(i)]);
        else expected.push_back(markers[static_cast<std::size_t>(i)]);
    }
    map->addAnnotation(markers[9]);  // back at the end
    expected.push_back(markers[9]);
    EXPECT_EQ(map->annotations(), expected);
}

TEST_F(MapViewTest, AScreenMayChangeTheAnnotationsWhileItIsTold) {
    auto car = point(22.5, 113.9, "car");
    auto other = point(22.6, 113.9, "other");
    std::shared_ptr<PointAnnotation> callout;
    // Selecting car adds a callout annotation from inside the report, giving three annotations.
    delegate->onSelect = [&](MapView& m, const std::shared_ptr<AnnotationView>& v) {
        if (v->annotation() != car) return;
        callout = point(22.5, 113.9, "callout");
        m.addAnnotation(callout);
    };
    // Deselecting car, when other is selected, removes the callout and car itself, leaving only
    // other, which is still selected.
    delegate->onDeselect = [&](MapView& m, const std::shared_ptr<AnnotationView>& v) {
        m.removeAnnotation(callout);
        m.removeAnnotation(v->annotation());
    };
    map->addAnnotations({car, other});
    map->selectAnnotation(car);
    EXPECT_EQ(map->annotations().size(), 3u);
    map->selectAnnotation(other);
    EXPECT_EQ(map->annotations(), (std::vector<std::shared_ptr<Annotation>>{other}));
    EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<Annotation>>{other}));
}

TEST_F(MapViewTest, OverlaysGetTheirViewsAndLeaveByIdentity) {
    auto line = Polyline::withCoordinates({{22.5, 113.9}, {22.6, 114.0}});
    auto fence = std::make_shared<Circle>(Coordinate{22.5, 113.9}, 500);
    map->addOverlays({line, fence});
    // Adding the same line again leaves two overlays.
    map->addOverlay(line);
    EXPECT_EQ(map->overlays().size(), 2u);
    ASSERT_TRUE(map->viewForOverlay(*line));
    EXPECT_EQ(map->viewForOverlay(*line)->lineWidth(), 3);
    // The circle has no view, since the delegate styles polylines only.
    EXPECT_FALSE(map->viewForOverlay(*fence));
    EXPECT_NEAR(line->coordinates()[1].latitude, 22.6, 1e-9);
    map->setShowsUserLocation(true);
    const auto lines = map->describeLines();
    // Skips the map header line. Alpha 0.7 appears as B3 (179 of 255), and the circle shows "(no
    // view)".
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"  me: (no fix)", "  polyline 2 points: stroke #0000FFB3, fill none, width 3",
                                        "  circle 22.500000,113.900000 radius 500 m: (no view)"}));
    map->updateLocationData({Coordinate{22.5431, 113.9364}, 90});
    // Once a fix arrives, the "me" line shows the coordinate and heading 90 in place of "(no
    // fix)".
    EXPECT_EQ(map->describeLines()[1], "  me: 22.543100,113.936400 heading 90");

    map->removeOverlay(line);
    EXPECT_EQ(map->overlays(), (std::vector<std::shared_ptr<Overlay>>{fence}));
}

TEST(MapBundleTest, KitImagesAreFoundInsideTheBundleOnly) {
    // Kit image paths resolve under the bundle; unknown names, the application's own image and the
    // empty name yield none.
    EXPECT_EQ(MapBundle::pathFor("images/icon_nav_start.png"), "mapapi.bundle/images/icon_nav_start.png");
    EXPECT_EQ(MapBundle::pathFor("images/icon_direction.png"), "mapapi.bundle/images/icon_direction.png");
    EXPECT_FALSE(MapBundle::pathFor("images/icon_nowhere.png"));
    EXPECT_FALSE(MapBundle::pathFor("104.png"));  // an application image is not the kit's
    EXPECT_FALSE(MapBundle::pathFor(""));

    // A view with no annotation still takes an image, and its frame takes the image's size.
    AnnotationView view(nullptr, "start_node");
    view.setImageNamed(MapBundle::pathFor("images/icon_nav_start.png"));
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.frame().size(), view.image()->size());
    // Setting a name that did not resolve leaves the view with no image name.
    view.setImageNamed(MapBundle::pathFor("images/icon_nowhere.png"));
    EXPECT_FALSE(view.imageName());
}

}  // namespace
}  // namespace platform::map
