// The replay of a 100,000-point day, every tenth fix a base-station one: the whole load a user
// waits for (the answer's bytes handed to the screen until its track, markers and card are
// ready) and clearing it again, against a streamed libxml2 parse of the same bytes; reading the
// answer into points; the card's statistics against a plain loop over the same legs; one replay
// step early, midway and at the end of the track; and the program's memory while it loads.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnswerHttp.h"
#include "RatioReporter.h"
#include "StreamedParse.h"
#include "TrackRecords.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "replay/HistoryVC.h"
#include "service/records/Car.h"

// Every allocation of the program, libxml2's and ICU's included, is counted: live heap bytes
// and their peak.
namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void added(void* p) {
    if (!p) return;
    const auto size = static_cast<long long>(malloc_usable_size(p));
    const long long now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void removed(void* p) {
    if (p) liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    added(p);
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    added(p);
    return p;
}
void* realloc(void* old, std::size_t size) {
    const auto before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, size);
    if (p || size == 0) liveBytes.fetch_sub(before, std::memory_order_relaxed);
    added(p);
    return p;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    added(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    removed(p);
    __libc_free(p);
}
}

namespace {

using tracker::Car;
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

// A replay screen on a window, asking for the day and drawing it.
struct DayScreen {
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::ui::NavigationController> nav;
    std::shared_ptr<HistoryVC> screen;
    std::shared_ptr<bench::AnswerHttp> http = std::make_shared<bench::AnswerHttp>(dayBytes());
    bool asked = false;
    // Above the screen waiting for the answer: at the peak while it loads, and held once loaded.
    long long peakBytes = 0;
    long long heldBytes = 0;

    DayScreen() {
        platform::installMainLoop(loop);
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8089");
        values.set("web_key", "K3yForB3nchOnly123456");
        platform::installSettings(std::move(values));
        platform::net::installHttp(http);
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
        const long long idle = liveBytes.load();
        ::peakBytes.store(idle);
        ask();
        answer();
        peakBytes = ::peakBytes.load() - idle;
        heldBytes = liveBytes.load() - idle;
    }

    // "今日回放" again: the track shown is cleared and the day asked for.
    void ask() {
        screen->btnClick(tracker::ReplayScreen::kTodayRow);
        asked = true;
    }
    // The answer arrives and the screen draws it.
    void answer() {
        loop->runUntilIdle();
        platform::ui::Toast::clear();
        asked = false;
    }
    // Loaded, and the bytes of the next answer ready in the transport.
    void ensureLoaded() {
        if (asked) answer();
        http->prepare();
    }
};

DayScreen& dayScreen() {
    static DayScreen screen;
    return screen;
}

void BM_StreamedParse(benchmark::State& state) {
    for (auto _ : state) bench::streamedParse(dayBytes());
}

// From the answer's bytes to the screen ready: track, markers, line and card.
void BM_LoadDay(benchmark::State& state) {
    auto& day = dayScreen();
    for (auto _ : state) {
        state.PauseTiming();
        day.ensureLoaded();
        day.ask();
        state.ResumeTiming();
        day.answer();
    }
}

// The again button on a loaded day: its markers, line and points taken off.
void BM_ClearDay(benchmark::State& state) {
    auto& day = dayScreen();
    for (auto _ : state) {
        state.PauseTiming();
        day.ensureLoaded();
        state.ResumeTiming();
        day.ask();
    }
    day.ensureLoaded();
}

void BM_AnswerToPoints(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::trackRecords(dayBytes()));
}

// The statistics as the screen works them out, from the numbers the records hold.
void BM_InfoBarValueShow(benchmark::State& state) {
    dayScreen().ensureLoaded();
    auto& screen = *dayScreen().screen;
    for (auto _ : state) screen.infoBarValueShow(*screen.historyArr());
}

// The floor: the same legs over (lat, lon) doubles, summed in a plain loop.
void BM_PlainLegs(benchmark::State& state) {
    dayScreen().ensureLoaded();
    std::vector<std::pair<double, double>> fixes;
    for (const auto& point : *dayScreen().screen->historyArr()) {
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
    dayScreen().ensureLoaded();
    auto& screen = *dayScreen().screen;
    const double at = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        screen.slider()->userMove(at);
        platform::ui::Toast::clear();
        state.ResumeTiming();
        screen.removeAnnotation();
    }
}

void BM_BytesPerPoint(benchmark::State& state) {
    const auto& day = dayScreen();
    for (auto _ : state) benchmark::DoNotOptimize(day.heldBytes);
    state.counters["peak_bytes_per_point"] = static_cast<double>(day.peakBytes) / kPoints;
    state.counters["held_bytes_per_point"] = static_cast<double>(day.heldBytes) / kPoints;
    state.counters["markers"] = static_cast<double>(day.screen->mapView()->annotations().size());
    // Of which the points' records: each a list slot and its text buffer.
    std::size_t records = 0;
    for (const auto& point : *day.screen->historyArr()) records += sizeof(Car) + point.heapBytes();
    state.counters["record_bytes_per_point"] = static_cast<double>(records) / kPoints;
}

BENCHMARK(BM_StreamedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerToPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoBarValueShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)->Arg(0)->Arg(kPoints / 2 - 1)->Arg(kPoints - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BytesPerPoint)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Fresh memory is slow: touch the answer and run each workload before measuring.
    for (int i = 0; i < 3; ++i) {
        bench::streamedParse(dayBytes());
        benchmark::DoNotOptimize(bench::trackRecords(dayBytes()));
    }
    dayScreen();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("load of the day / streamed parse", "BM_LoadDay", "BM_StreamedParse", 1.5);
    reporter.ratio("clearing the day / its load", "BM_ClearDay", "BM_LoadDay", 1.0);
    reporter.ratio("answer to points / streamed parse", "BM_AnswerToPoints", "BM_StreamedParse", 0);
    reporter.ratio("infoBarValueShow / plain legs", "BM_InfoBarValueShow", "BM_PlainLegs", 2.0);
    reporter.ratio("step at the 50,000th / at the 1st", "BM_Step/49999", "BM_Step/0", 0);
    reporter.ratio("step at the 100,000th / at the 1st", "BM_Step/99999", "BM_Step/0", 0);
    const auto& day = dayScreen();
    std::printf("%-52s %.0f  (aim <= 600)\n", "peak bytes per point while loading", static_cast<double>(day.peakBytes) / kPoints);
    benchmark::Shutdown();
    return 0;
}
