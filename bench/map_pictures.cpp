// Drawing a map into a picture: a phone-sized map holding one translucent line of 1,000, 10,000
// and 100,000 points, against the bare map, for three shapes of a day: a spiral winding out from
// the centre, a figure-eight driven over and over, and a car parked all day, its fixes jittering
// about one spot and the map fitted to them. A point should cost the same in a long line as in a
// short one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/map/MapView.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Renderer.h"

namespace {

using platform::Coordinate;
using platform::map::MapView;
using platform::map::OverlayView;
using platform::map::Polyline;

constexpr Coordinate kCentre{22.54, 113.95};

class ReplayLines : public platform::map::MapViewDelegate {
public:
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<platform::map::Overlay>& o) override {
        auto view = std::make_shared<OverlayView>(o);
        view->setStrokeColor(platform::ui::Color::rgb255(31, 207, 31, 0.9));
        view->setLineWidth(3);
        return view;
    }
};

enum Shape : int { spiral, figureEight, parked };

std::vector<Coordinate> spiralPoints(int points) {
    std::vector<Coordinate> coordinates;
    coordinates.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double turn = i * 0.01;
        const double radius = 0.02 * i / points;
        coordinates.push_back({kCentre.latitude + radius * std::sin(turn), kCentre.longitude + radius * std::cos(turn)});
    }
    return coordinates;
}

// Twenty laps of one figure-eight, whatever the point count.
std::vector<Coordinate> figureEightPoints(int points) {
    std::vector<Coordinate> coordinates;
    coordinates.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double t = 20 * 2 * 3.141592653589793 * i / points;
        coordinates.push_back({kCentre.latitude + 0.015 * std::sin(t), kCentre.longitude + 0.02 * std::sin(t) * std::cos(t)});
    }
    return coordinates;
}

// Fixes scattered within about 20 m of one spot, as a parked receiver reports them.
std::vector<Coordinate> parkedPoints(int points) {
    std::vector<Coordinate> coordinates;
    coordinates.reserve(static_cast<std::size_t>(points));
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1u << 24) - 0.5;
    };
    for (int i = 0; i < points; ++i) {
        coordinates.push_back({kCentre.latitude + 0.0004 * next(), kCentre.longitude + 0.0004 * next()});
    }
    return coordinates;
}

std::vector<Coordinate> shapePoints(Shape shape, int points) {
    switch (shape) {
        case spiral: return spiralPoints(points);
        case figureEight: return figureEightPoints(points);
        case parked: return parkedPoints(points);
    }
    return {};
}

void BM_DrawMapWithPolyline(benchmark::State& state) {
    auto delegate = std::make_shared<ReplayLines>();
    auto map = std::make_shared<MapView>(platform::ui::Rect{0, 0, 320, 568});
    map->setDelegate(delegate);
    map->setCenterCoordinate(kCentre);
    map->setZoomLevel(13);
    const auto shape = static_cast<Shape>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    if (points > 0) {
        const auto coordinates = shapePoints(shape, points);
        map->addOverlay(Polyline::withCoordinates(coordinates));
        if (shape == parked) {
            // The region the replay fits to its points: their bounding box.
            double south = 90, north = -90, west = 180, east = -180;
            for (const auto& c : coordinates) {
                south = std::min(south, c.latitude);
                north = std::max(north, c.latitude);
                west = std::min(west, c.longitude);
                east = std::max(east, c.longitude);
            }
            map->setRegion({{(south + north) / 2, (west + east) / 2}, {north - south, east - west}});
        }
    }
    benchmark::DoNotOptimize(platform::ui::Renderer::picture(*map, 2));  // fonts and glyphs warm
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ui::Renderer::picture(*map, 2));
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_DrawMapWithPolyline)
    ->ArgsProduct({{spiral, figureEight, parked}, {0, 1000, 10000, 100000}})
    ->Unit(benchmark::kMillisecond);

// The cost of a point at 100,000 points against its cost at 1,000, the bare map taken off both.
void printRatios(const bench::RatioReporter& reporter) {
    const char* names[] = {"spiral", "figure-eight", "parked"};
    for (int shape : {spiral, figureEight, parked}) {
        const std::string prefix = "BM_DrawMapWithPolyline/" + std::to_string(shape) + "/";
        const double* bare = reporter.time(prefix + "0");
        const double* few = reporter.time(prefix + "1000");
        const double* many = reporter.time(prefix + "100000");
        if (bare == nullptr || few == nullptr || many == nullptr || *few <= *bare) continue;
        const std::string what = std::string(names[shape]) + ": per point at 100,000 / at 1,000";
        bench::RatioReporter::print(what.c_str(), ((*many - *bare) / 100000) / ((*few - *bare) / 1000), 1.5);
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RatioReporter::run(argc, argv, printRatios); }
