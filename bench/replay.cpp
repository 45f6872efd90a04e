// The replay of a 100,000-point day, every tenth fix a base-station one: reading the answer
// into points against a bare libxml2 parse of the same bytes, the card's statistics against a
// plain loop over the same legs, one replay step early, midway and at the end of the track,
// and the bytes the loaded screen holds per point.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "BareParse.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "replay/HistoryVC.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace {

// Live heap bytes of the program, so the screen's share can be read off.
std::atomic<long long> liveBytes{0};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using tracker::Car;
using tracker::GpsEnvelope;
using tracker::HistoryVC;

constexpr int kPoints = 100000;

std::string day() {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPS><result>1</result>";
    body.reserve(static_cast<std::size_t>(kPoints) * 300);
    for (int i = 0; i < kPoints; ++i) {
        const int second = static_cast<int>(static_cast<long long>(i) * 86399 / kPoints);
        char point[512];
        std::snprintf(point, sizeof point,
                      "<item><spe>%d</spe><dir>%d</dir><gpstime>2016/05/12 %02d:%02d:%02d</gpstime>"
                      "<lat>%.6f</lat><lon>%.6f</lon><nowtime>2016/05/12 23:59:59</nowtime><mil>%d.%d</mil>"
                      "<type>%s</type><address>深圳市南山区</address></item>",
                      i % 80, i % 360, second / 3600, second / 60 % 60, second % 60, 22.5 + (i % 2000) * 0.00005,
                      113.9 + (i / 2000) * 0.00005, i / 10, i % 10, i % 10 == 9 ? "实时基站" : "实时GPS");
        body += point;
    }
    return body + "</GPS>";
}

const std::string& dayBytes() {
    static const std::string bytes = day();
    return bytes;
}

// What the screen does with an answer before drawing: the envelope read, each item a point.
std::vector<Car> points(const std::string& bytes) {
    GpsEnvelope envelope = GpsEnvelope::parse(bytes);
    std::vector<Car> track;
    track.reserve(envelope.items().size());
    for (const auto& item : envelope.items()) track.push_back(Car::withItem(item, Car::Answer::history));
    return track;
}

// The transport answers every request with the day, on the next turn of the loop.
class DayHttp : public platform::net::Http {
public:
    void get(platform::net::GetRequest, std::function<void(platform::net::Response)> onSuccess,
             std::function<void(platform::net::Error)>) override {
        platform::mainLoop().post([onSuccess] {
            platform::net::Response response;
            response.status = 200;
            response.contentType = "text/xml";
            response.body = dayBytes();
            onSuccess(std::move(response));
        });
    }
    std::shared_ptr<platform::net::Request> newRequest(platform::net::RequestSpec) override { return nullptr; }
    platform::net::Outcome blockingGet(const std::string&, platform::Duration) override {
        return platform::net::Error{};
    }
};

// A replay screen on a window with the day loaded, and what loading it cost in live bytes.
struct LoadedScreen {
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::ui::NavigationController> nav;
    std::shared_ptr<HistoryVC> screen;
    long long heldBytes = 0;

    LoadedScreen() {
        platform::installMainLoop(loop);
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8089");
        values.set("web_key", "K3yForB3nchOnly123456");
        platform::installSettings(std::move(values));
        platform::net::installHttp(std::make_shared<DayHttp>());
        window->makeKeyAndVisible();
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
        auto car = std::make_shared<Car>();
        car->set(Car::sn, "868120001000001");
        car->set(Car::nowtime, "2016/05/12 23:59:59");
        screen = std::make_shared<HistoryVC>();
        screen->setCar(car);
        screen->setTitle("历史回放");
        nav->pushViewController(screen, false);
        loop->runUntilIdle();
        const long long before = liveBytes.load();
        screen->btnClick(tracker::ReplayScreen::kTodayRow);
        loop->runUntilIdle();
        platform::ui::Toast::clear();
        heldBytes = liveBytes.load() - before;
    }
};

LoadedScreen& loaded() {
    static LoadedScreen screen;
    return screen;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) bench::bareParse(dayBytes());
}

void BM_AnswerToPoints(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(points(dayBytes()));
}

// The statistics as the screen works them out, from the numbers the records hold.
void BM_InfoBarValueShow(benchmark::State& state) {
    auto& screen = *loaded().screen;
    for (auto _ : state) screen.infoBarValueShow(*screen.historyArr());
}

// The floor: the same legs over (lat, lon) doubles, summed in a plain loop.
void BM_PlainLegs(benchmark::State& state) {
    std::vector<std::pair<double, double>> fixes;
    for (const auto& point : *loaded().screen->historyArr()) {
        fixes.emplace_back(point.number(Car::latitude), point.number(Car::longitude));
    }
    constexpr double kPi = 3.1415926;
    for (auto _ : state) {
        long long hundredths = 0;
        for (std::size_t i = 1; i < fixes.size(); ++i) {
            const double a = fixes[i - 1].first * kPi / 180;
            const double b = fixes[i].first * kPi / 180;
            const double c = fixes[i - 1].second * kPi / 180 - fixes[i].second * kPi / 180;
            const double s = std::sin((a - b) / 2);
            const double t = std::sin(c / 2);
            const double d = 2 * std::asin(std::min(1.0, std::sqrt(s * s + std::cos(a) * std::cos(b) * t * t))) * 6378.137;
            const long long leg = std::llround(d * 100);
            if (leg <= 600) hundredths += leg;
        }
        benchmark::DoNotOptimize(hundredths);
    }
}

// One step showing point `state.range(0)`; the slider puts the replay there first, untimed.
void BM_Step(benchmark::State& state) {
    auto& screen = *loaded().screen;
    const double at = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        screen.slider()->userMove(at);
        platform::ui::Toast::clear();
        state.ResumeTiming();
        screen.removeAnnotation();
    }
}

void BM_HeldBytesPerPoint(benchmark::State& state) {
    const auto& screen = loaded();
    for (auto _ : state) benchmark::DoNotOptimize(screen.heldBytes);
    state.counters["bytes_per_point"] = static_cast<double>(screen.heldBytes) / kPoints;
    state.counters["markers"] = static_cast<double>(screen.screen->mapView()->annotations().size());
    // Of which the points' records: each a list slot and its text buffer.
    std::size_t records = 0;
    for (const auto& point : *screen.screen->historyArr()) records += sizeof(Car) + point.heapBytes();
    state.counters["record_bytes_per_point"] = static_cast<double>(records) / kPoints;
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerToPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoBarValueShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)->Arg(0)->Arg(kPoints / 2 - 1)->Arg(kPoints - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeldBytesPerPoint)->Iterations(1);

// The console report, then each workload against its floor, from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With repetitions the median stands for the workload.
            const std::string name = run.benchmark_name();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                const std::string key = median ? name.substr(0, name.rfind('_')) : name;
                if (median || !seconds_.count(key)) seconds_[key] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        ratio("answer to points / bare parse", "BM_AnswerToPoints", "BM_BareParse", 1.5);
        ratio("infoBarValueShow / plain legs", "BM_InfoBarValueShow", "BM_PlainLegs", 2.0);
        ratio("step at the 50,000th / at the 1st", "BM_Step/49999", "BM_Step/0", 0);
        ratio("step at the 100,000th / at the 1st", "BM_Step/99999", "BM_Step/0", 0);
    }

private:
    void ratio(const char* what, const std::string& work, const std::string& floor, double aim) const {
        auto w = seconds_.find(work);
        auto f = seconds_.find(floor);
        if (w == seconds_.end() || f == seconds_.end() || f->second <= 0) return;
        std::printf("%-40s %.2fx", what, w->second / f->second);
        if (aim > 0) std::printf("  (aim <= %.1fx)", aim);
        std::printf("\n");
    }
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Fresh memory is slow: touch the answer and run each workload before measuring.
    for (int i = 0; i < 3; ++i) {
        bench::bareParse(dayBytes());
        benchmark::DoNotOptimize(points(dayBytes()));
    }
    loaded();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
