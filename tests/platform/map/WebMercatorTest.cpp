#include "platform/map/WebMercator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/map/MapView.h"

namespace platform::map {
namespace {

struct ZoomCase {
    ui::Size view;
    Coordinate center;
    double zoom;
    double longitudeDelta;  // the view's width over the world's, in degrees
};

// Two view sizes (a 320 x 568 and a 375 x 667 screen below their bars) and zoom levels from the
// least to the most, fractional ones included.
const ZoomCase kZoomCases[] = {
    {{320, 504}, {22.54, 113.95}, 3, 56.25},
    {{320, 504}, {22.54, 113.95}, 12, 320 * 360 / (256 * 4096.0)},
    {{320, 504}, {22.54, 113.95}, 19, 320 * 360 / (256 * 524288.0)},
    {{320, 504}, {0, 0}, 20.5, 320 * 360 / (256 * std::exp2(20.5))},
    {{375, 603}, {39.9, 116.4}, 3, 375 * 360 / (256 * 8.0)},
    {{375, 603}, {39.9, 116.4}, 15.25, 375 * 360 / (256 * std::exp2(15.25))},
    {{375, 603}, {-33.86, 151.2}, 21, 375 * 360 / (256 * 2097152.0)},
};

TEST(WebMercatorTest, ZoomAndRegionConvertBothWaysForTheViewSize) {
    for (const auto& c : kZoomCases) {
        SCOPED_TRACE(testing::Message() << c.view.width << "x" << c.view.height << " zoom " << c.zoom);
        const auto region = WebMercator::regionForZoom(c.center, c.zoom, c.view);
        EXPECT_EQ(region.center, c.center);
        EXPECT_NEAR(region.span.longitudeDelta, c.longitudeDelta, c.longitudeDelta * 1e-12);
        EXPECT_NEAR(WebMercator::zoomForRegion(region, c.view), c.zoom, 1e-9);

        // The map view reads and takes the same region.
        MapView map({0, 0, c.view.width, c.view.height});
        map.setCenterCoordinate(c.center);
        map.setZoomLevel(c.zoom);
        EXPECT_EQ(map.region(), region);
        map.setZoomLevel(10);
        map.setRegion(region);
        EXPECT_NEAR(map.zoomLevel(), c.zoom, 1e-9);
    }
}

TEST(WebMercatorTest, LatitudeSpanShrinksWithTheCosineOfTheLatitude) {
    const ui::Size view{320, 504};
    const double lon = WebMercator::regionForZoom({0, 0}, 19, view).span.longitudeDelta;
    // Near the zoomed-in centre the projection keeps shapes: the height over the width, scaled.
    EXPECT_NEAR(WebMercator::regionForZoom({0, 0}, 19, view).span.latitudeDelta, lon * 504 / 320, 1e-9);
    EXPECT_NEAR(WebMercator::regionForZoom({60, 10}, 19, view).span.latitudeDelta, lon * 504 / 320 / 2, 1e-8);
}

TEST(WebMercatorTest, ARegionFitsByItsTighterSideAndTheZoomStaysWithinThreeAndTwentyOne) {
    MapView map({0, 0, 320, 504});
    // A square region: the width limits on a portrait view.
    const CoordinateRegion square{{0, 0}, {0.01, 0.01}};
    map.setRegion(square);
    EXPECT_NEAR(map.zoomLevel(), std::log2(320 * 360 / (256 * 0.01)), 1e-6);
    EXPECT_GE(map.region().span.latitudeDelta, 0.01);
    // A tall region: the height limits.
    map.setRegion({{0, 0}, {1, 0.01}});
    EXPECT_NEAR(map.region().span.latitudeDelta, 1, 1e-6);

    map.setRegion({{0, 0}, {170, 360}});
    EXPECT_EQ(map.zoomLevel(), MapView::kMinZoomLevel);
    map.setRegion({{0, 0}, {0, 0}});
    EXPECT_EQ(map.zoomLevel(), MapView::kMaxZoomLevel);
    map.setZoomLevel(2.5);
    EXPECT_EQ(map.zoomLevel(), 3);
    map.setZoomLevel(21.5);
    EXPECT_EQ(map.zoomLevel(), 21);
}

TEST(WebMercatorTest, PointsAndCoordinatesOfTheViewMatchTheRegion) {
    MapView map({0, 0, 320, 504});
    map.setCenterCoordinate({22.54, 113.95});
    map.setZoomLevel(16);
    const auto region = map.region();
    const auto east = map.convertCoordinate({22.54, 113.95 + region.span.longitudeDelta / 2});
    EXPECT_NEAR(east.x, 320, 1e-6);
    EXPECT_NEAR(east.y, 252, 1e-6);
    const auto corner = map.convertPoint({0, 0});
    EXPECT_NEAR(corner.longitude, 113.95 - region.span.longitudeDelta / 2, 1e-9);
    const auto back = map.convertCoordinate(corner);
    EXPECT_NEAR(back.x, 0, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);

    const Coordinate somewhere{-33.86, 151.2};
    const auto p = WebMercator::coordinateForMapPoint(WebMercator::mapPointForCoordinate(somewhere));
    EXPECT_NEAR(p.latitude, somewhere.latitude, 1e-9);
    EXPECT_NEAR(p.longitude, somewhere.longitude, 1e-9);
}

}  // namespace
}  // namespace platform::map
