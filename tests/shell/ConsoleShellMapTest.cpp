/*
 * Checks how the console shell describes a map and how it resolves taps. The screen builds a map
 * with a car marker, a bubble annotation that holds a label and an identified image button, and a
 * route line. The view returned for each annotation is picked by comparing it with the stored
 * bubble anchor. Taps reach the screen through the delegate's selection callback, the button
 * target and the map's tap recognizer. Each one appends an entry to done, and the test compares
 * those entries with what the shell printed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/ConsoleShell.h"
#include "ShellScriptFixture.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
namespace map = platform::map;

// A map with a car marker, a bubble above it holding a status label and an image-only button,
// and a route line. Writes down what the user did.
class MapScreen : public ViewController, public map::MapViewDelegate {
public:
    void viewDidLoad() override {
        setTitle("单车追踪");
        map_ = std::make_shared<map::MapView>(view()->bounds());
        // shared_from_this needs the screen to be owned by a shared_ptr, which the fixture
        // guarantees by building it with make_shared.
        map_->setDelegate(std::static_pointer_cast<MapScreen>(shared_from_this()));
        map_->setCenterCoordinate({22.5405, 113.9436});
        map_->setZoomLevel(19);
        map_->addGestureRecognizer(std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) {
            done.push_back("map tapped");
        }));
        view()->addSubview(map_);
        // The car marker is placed at the map's centre, which is the coordinate the show output
        // prints for it.
        auto car = std::make_shared<map::PointAnnotation>(map_->centerCoordinate());
        car->setTitle("粤B12345");
        map_->addAnnotation(car);
        // The anchor shares the car's coordinate, so both annotations print the same position.
        // viewForAnnotation tells them apart by pointer, not by position.
        bubbleAnchor_ = std::make_shared<map::PointAnnotation>(map_->centerCoordinate());
        map_->addAnnotation(bubbleAnchor_);
        map_->addOverlay(map::Polyline::withCoordinates({{22.5405, 113.9436}, {22.5431, 113.9364}}));
    }
    std::shared_ptr<map::AnnotationView> viewForAnnotation(map::MapView&, const std::shared_ptr<map::Annotation>& a) override {
        if (a != bubbleAnchor_) {
            auto marker = std::make_shared<map::AnnotationView>(a, "car");
            marker->setImageNamed("104.png");
            return marker;
        }
        auto bubble = std::make_shared<map::AnnotationView>(a, "calloutview");
        bubble->setFrame({0, 0, 250, 170});
        // The offset raises the bubble above its anchor and is printed as "offset 0,-90" in the
        // show output.
        bubble->setCenterOffset({0, -90});
        auto status = std::make_shared<Label>(Rect{5, 5, 200, 20});
        status->setText("状态:行驶");
        bubble->addSubview(status);
        auto order = std::make_shared<Button>(Rect{5, 130, 40, 30});
        order->setImage("指令.png");
        order->setAccessibilityIdentifier("orderButton");
        order->addTarget(ControlEvent::TouchUpInside, [this](Control&) { done.push_back("order"); });
        bubble->addSubview(order);
        return bubble;
    }
    void didSelectAnnotationView(map::MapView&, const std::shared_ptr<map::AnnotationView>& v) override {
        // The bubble's anchor has no title, so its selection is written as "selected bubble".
        done.push_back("selected " + v->annotation()->title().value_or("bubble"));
    }
    std::vector<std::string> done;

private:
    std::shared_ptr<map::MapView> map_;
    std::shared_ptr<map::PointAnnotation> bubbleAnchor_;
};

class ConsoleShellMapTest : public ShellScriptFixture {
protected:
    ConsoleShellMapTest() { window->setRootViewController(std::make_shared<NavigationController>(screen)); }

    std::shared_ptr<MapScreen> screen = std::make_shared<MapScreen>();
};

TEST_F(ConsoleShellMapTest, TheShellReadsAMapAndTapsItsMarkersByImageTitleOrIdentifier) {
    // The polyline appears in the list but has no annotation view, so it prints "(no view)".
    EXPECT_EQ(run("show map\n"),
              "> show map\n"
              "map: standard, zoom 19, centre 22.540500,113.943600\n"
              "  plain 22.540500,113.943600 image 104.png title 粤B12345\n"
              "  plain 22.540500,113.943600 offset 0,-90\n"
              "      label: 状态:行驶\n"
              "      button: <image 指令.png> @orderButton\n"
              "  polyline 2 points: (no view)\n");
    const std::string transcript = run(
        "tap 粤B12345\n"
        "tap 104\n"
        "tap orderButton\n"
        "tap 状态:行驶\n"
        "tap map\n"
        "show orderButton\n");
    // Six commands produce four entries. Tapping by title and by image name together add one
    // selection of the car, tapping the label selects the bubble, and "map" fires the recognizer.
    EXPECT_EQ(screen->done, (std::vector<std::string>{"selected 粤B12345", "order", "selected bubble", "map tapped"}));
    EXPECT_NE(transcript.find("> show orderButton\nbutton: <image 指令.png> @orderButton\n"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace tracker::shell
