/*
 * Checks that a MapView asks its delegate for a view of each added annotation and places it by
 * coordinate. KindsDelegate records which of four annotation classes each request was for. The
 * anchor goes in alone and the other three in one addAnnotations call, and the expected kinds
 * string fixes the order of those delegate calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/map/MapView.h"
#include "shared/CustomPointAnnotation.h"
#include "tracking/CalloutMapAnnotation.h"
#include "tracking/RouteAnnotation.h"
#include "tracking/RouteAnnotations.h"

namespace tracker {
namespace {

// Answers each annotation with a plain view and notes the kinds it was asked for.
class KindsDelegate : public platform::map::MapViewDelegate {
public:
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView&, const std::shared_ptr<platform::map::Annotation>& a) override {
        // Separate ifs, not else-if, so an object of more than one of these classes would add
        // every matching kind; the expectation allows exactly one per annotation.
        if (std::dynamic_pointer_cast<CalloutMapAnnotation>(a)) kinds += "anchor ";
        if (std::dynamic_pointer_cast<CustomPointAnnotation>(a)) kinds += "marker ";
        if (std::dynamic_pointer_cast<RouteAnnotation>(a)) kinds += "node ";
        if (std::dynamic_pointer_cast<RouteAnnotations>(a)) kinds += "tab-node ";
        return std::make_shared<platform::map::AnnotationView>(a, "any");
    }
    std::string kinds;
};

TEST(MapAnnotationsTest, EachRecordIsPlacedAtItsCoordinateAndTheScreenTellsThemApartByKind) {
    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 320, 504});
    auto delegate = std::make_shared<KindsDelegate>();
    map->setDelegate(delegate);
    map->setCenterCoordinate({0, 0});

    // An anchor at (0, 0) is a valid annotation there, with no title.
    auto anchor = std::make_shared<CalloutMapAnnotation>(0, 0);
    map->addAnnotation(anchor);
    ASSERT_TRUE(map->viewForAnnotation(*anchor));
    // On a 320 by 504 map centred at (0, 0), that coordinate lands at the middle point (160, 252).
    EXPECT_EQ(map->viewForAnnotation(*anchor)->center(), (platform::ui::Point{160, 252}));
    EXPECT_FALSE(anchor->title());
    anchor->setSubtitle("sub");
    EXPECT_EQ(anchor->subtitle(), "sub");

    auto marker = std::make_shared<CustomPointAnnotation>();
    marker->setCoordinate({22.5, 113.9});
    auto node = std::make_shared<RouteAnnotation>();
    node->setType(kRouteNodeStep);
    // 3 * 30 gives a degree of 90; the test only checks that setting it alongside type and title
    // leaves the title intact.
    node->setDegree(3 * 30);
    node->setTitle("右转");
    auto tabNode = std::make_shared<RouteAnnotations>();
    map->addAnnotations({marker, node, tabNode});
    EXPECT_EQ(delegate->kinds, "anchor marker node tab-node ");
    EXPECT_EQ(node->title(), "右转");
    // A marker never given a tag reads 0.
    EXPECT_EQ(marker->tag(), 0);
}

}  // namespace
}  // namespace tracker
