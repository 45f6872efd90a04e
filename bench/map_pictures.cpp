// Drawing a map into a picture: a phone-sized map holding one polyline of 1,000, 10,000 and
// 100,000 points, against the bare map. The cost should grow with the points, no faster.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/map/MapView.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Renderer.h"

namespace {

using platform::map::MapView;
using platform::map::OverlayView;
using platform::map::Polyline;

class RedLines : public platform::map::MapViewDelegate {
public:
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<platform::map::Overlay>& o) override {
        auto view = std::make_shared<OverlayView>(o);
        view->setStrokeColor(platform::ui::Color::rgb(1, 0, 0));
        view->setLineWidth(3);
        return view;
    }
};

// A winding track through the view: a spiral of the point count around the map's centre.
std::shared_ptr<Polyline> track(int points) {
    std::vector<platform::Coordinate> coordinates;
    coordinates.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double turn = i * 0.01;
        const double radius = 0.02 * i / points;
        coordinates.push_back({22.54 + radius * std::sin(turn), 113.95 + radius * std::cos(turn)});
    }
    return Polyline::withCoordinates(coordinates);
}

void BM_DrawMapWithPolyline(benchmark::State& state) {
    auto delegate = std::make_shared<RedLines>();
    auto map = std::make_shared<MapView>(platform::ui::Rect{0, 0, 320, 568});
    map->setDelegate(delegate);
    map->setCenterCoordinate({22.54, 113.95});
    map->setZoomLevel(13);
    const int points = static_cast<int>(state.range(0));
    if (points > 0) map->addOverlay(track(points));
    benchmark::DoNotOptimize(platform::ui::Renderer::picture(*map, 2));  // fonts and glyphs warm
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ui::Renderer::picture(*map, 2));
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_DrawMapWithPolyline)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
