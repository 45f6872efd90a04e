#include "platform/map/MapView.h"

#include <gtest/gtest.h>

#include "platform/map/PinAnnotationView.h"
#include "platform/map/PointAnnotation.h"

namespace platform::map {
namespace {

TEST(MapViewTest, AnAddedAnnotationGetsTheKitsPinWithoutADelegate) {
    auto map = std::make_shared<MapView>(ui::Rect{0, 0, 320, 504});
    auto marker = std::make_shared<PointAnnotation>(Coordinate{22.5, 113.9});
    map->setCenterCoordinate({22.5, 113.9});
    map->addAnnotation(marker);
    auto view = map->viewForAnnotation(*marker);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->kind(), "pin");
    EXPECT_EQ(view->center(), (ui::Point{160, 252}));
}

}  // namespace
}  // namespace platform::map
