// Reading form-route answers into device records, against a streamed libxml2 parse of the same
// bytes, and the memory a record holds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "StreamedParse.h"
#include "TrackRecords.h"
#include "RatioReporter.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace {

// Every allocation of the program is counted, so a record's bytes can be read off.
std::atomic<std::size_t> allocatedBytes{0};
// Calls are counted apart from bytes, so allocations per record can be reported next to bytes per
// record.
std::atomic<std::size_t> allocations{0};

}  // namespace

// Adds the requested size, not what malloc rounds it up to, and counts the call. A zero-size
// request asks malloc for one byte so that a distinct non-null pointer comes back, and a failed
// malloc throws bad_alloc as operator new must. Relaxed order is enough: only the totals are read.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into each other, GCC takes the malloc/free pair for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// Neither delete subtracts anything, so the byte counter is a running total of all bytes ever
// allocated, not live bytes; callers read it as a difference of two loads.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tracker::Car;
using tracker::GpsEnvelope;

// Builds a list answer of `devices` items with every field filled. The index is written into
// several texts, so item lengths grow with its digits: item 7 has t_id 7, item 12345 has t_id
// 12345.
std::string deviceList(int devices) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPS><result>1</result>";
    for (int i = 0; i < devices; ++i) {
        std::string n = std::to_string(i);
        body += "<item><t_id>" + n + "</t_id><vip_id>1234</vip_id><tname>京A·" + n +
                "</tname><parent>demo</parent><sn>86812014" + n + "</sn><sim>1380000" + n +
                "</sim><simpwd/><chepai>京A" + n + "</chepai><carimg>103.png</carimg>"
                "<addtime>2015/03/01 10:00:00</addtime><endtime>2018/03/01 10:00:00</endtime>"
                "<address>北京市东城区东长安街" + n + "号</address><simmsg>-1</simmsg><spe>36</spe><dir>90</dir>"
                "<gpstime>2016/05/12 18:00:00</gpstime><stoptime>130</stoptime><model>ZI06R</model>"
                "<ctrl>3</ctrl><stat>35</stat><sosnumber>13800000000,13900000000</sosnumber>"
                "<lon>116.397128</lon><lat>39.916527</lat><totalcount>20000</totalcount>"
                "<nowtime>2016/05/12 18:00:05</nowtime><jzstate>0</jzstate><versions>1.2.3</versions>"
                "<carid>" + n + "</carid><simstate>1</simstate><feedback>1</feedback><commstate>2</commstate>"
                "<gztime>6</gztime><oldgztime>3</oldgztime><dl>80</dl><lbs>0</lbs><vol>12.6</vol>"
                "<carstate>在线未定位</carstate><wlkendtime>2018/01/01</wlkendtime>"
                "<oldgztime03ddj>1</oldgztime03ddj><gztime03ddj>2</gztime03ddj><usertname/></item>";
    }
    // With zero devices the answer holds only the result element.
    return body + "</GPS>";
}

// One item per point, formatted into a 512-byte buffer with every field derived from i. For i =
// 3725: spe 5, dir 125, mil 372.5, gpstime 01:02:05, lon 116.400853, lat 39.920252, type 2.
std::string track(int points) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPS><result>1</result>";
    for (int i = 0; i < points; ++i) {
        char point[512];
        std::snprintf(point, sizeof point,
                      "<item><spe>%d</spe><dir>%d</dir><mil>%d.%d</mil><gpstime>2016/05/12 %02d:%02d:%02d</gpstime>"
                      "<lon>116.%06d</lon><lat>39.%06d</lat><nowtime>2016/05/12 18:00:05</nowtime>"
                      "<type>%d</type><address>北京市东城区</address></item>",
                      i % 120, i % 360, i / 10, i % 10, (i / 3600) % 24, (i / 60) % 60, i % 60, 397128 + i,
                      916527 + i, i % 3);
        // The body is not reserved, so it grows by reallocation as points are appended.
        body += point;
    }
    return body + "</GPS>";
}

// Built once, on first call, by a function-local static; main's warm-up makes that first call so
// building is never timed.
const std::string& listBytes() {
    static const std::string bytes = deviceList(20000);
    return bytes;
}

const std::string& trackBytes() {
    static const std::string bytes = track(100000);
    return bytes;
}

// What the device list makes of its answer: shared records.
std::vector<std::shared_ptr<Car>> listRecords(const std::string& bytes) {
    // Parses the whole envelope first, then makes one shared record per item as a list answer; the
    // reserve keeps the vector from reallocating as records are added.
    GpsEnvelope envelope = GpsEnvelope::parse(bytes);
    std::vector<std::shared_ptr<Car>> cars;
    cars.reserve(envelope.items().size());
    for (const auto& item : envelope.items()) cars.push_back(Car::carWithItem(item, Car::Answer::list));
    return cars;
}

// Bytes processed are iterations times the answer's size, so the report shows throughput beside
// time.
void streamedParseRate(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) bench::streamedParse(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// `Records` is any callable taking the bytes; DoNotOptimize keeps its result from being discarded.
template <class Records>
void recordsRate(benchmark::State& state, const std::string& bytes, Records records) {
    for (auto _ : state) benchmark::DoNotOptimize(records(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_StreamedParse_DeviceList(benchmark::State& state) { streamedParseRate(state, listBytes()); }
void BM_Records_DeviceList(benchmark::State& state) { recordsRate(state, listBytes(), listRecords); }
void BM_StreamedParse_Track(benchmark::State& state) { streamedParseRate(state, trackBytes()); }
// Only the envelope, without records, so the records' own share of the track time can be read
// against it.
void BM_Envelope_Track(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GpsEnvelope::parse(trackBytes()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * trackBytes().size()));
}
void BM_Records_Track(benchmark::State& state) { recordsRate(state, trackBytes(), bench::trackRecords); }

// Heap bytes a kept record costs: its shared block and its text buffer, measured while the
// records are made from an already parsed answer.
void recordBytes(benchmark::State& state, const std::string& bytes, Car::Answer kind) {
    // Parsing happens once, before the loop, so the counters see only the making of records.
    GpsEnvelope envelope = GpsEnvelope::parse(bytes);
    std::vector<std::shared_ptr<Car>> cars;
    cars.reserve(envelope.items().size());
    double perRecord = 0;
    double allocationsPerRecord = 0;
    for (auto _ : state) {
        // Clearing keeps the reserved capacity, so push_back allocates nothing and the vector's
        // buffer never enters the per-record figures.
        cars.clear();
        std::size_t before = allocatedBytes.load();
        std::size_t countBefore = allocations.load();
        for (const auto& item : envelope.items()) cars.push_back(Car::carWithItem(item, kind));
        // Bytes allocated during this pass over records made. For example, 2,400,000 bytes over
        // 20,000 records gives 120.
        perRecord = static_cast<double>(allocatedBytes.load() - before) / static_cast<double>(cars.size());
        allocationsPerRecord = static_cast<double>(allocations.load() - countBefore) / static_cast<double>(cars.size());
    }
    std::size_t held = 0;
    // Uses the records of the last pass. Unlike the allocation counters, this counts only the
    // object's size and what the record reports in heapBytes.
    for (const auto& car : cars) held += sizeof(Car) + car->heapBytes();
    state.counters["alloc_bytes_per_record"] = perRecord;
    state.counters["allocs_per_record"] = allocationsPerRecord;
    state.counters["held_bytes_per_record"] = static_cast<double>(held) / static_cast<double>(cars.size());
}

void BM_RecordBytes_DeviceList(benchmark::State& state) { recordBytes(state, listBytes(), Car::Answer::list); }
void BM_RecordBytes_Track(benchmark::State& state) { recordBytes(state, trackBytes(), Car::Answer::history); }

BENCHMARK(BM_StreamedParse_DeviceList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records_DeviceList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedParse_Track)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Envelope_Track)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records_Track)->Unit(benchmark::kMillisecond);
// A fixed three iterations: the counters are per-pass memory figures, so more repetitions would
// add nothing.
BENCHMARK(BM_RecordBytes_DeviceList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordBytes_Track)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The warm-up's first calls also build both static answers.
int main(int argc, char** argv) {
    // Fresh memory is slow: touch the answers and run each workload a few times before measuring.
    for (int i = 0; i < 3; ++i) {
        bench::streamedParse(listBytes());
        bench::streamedParse(trackBytes());
        benchmark::DoNotOptimize(listRecords(listBytes()));
        benchmark::DoNotOptimize(bench::trackRecords(trackBytes()));
    }
    // Initialize removes the library's own flags; any argument left over ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match registered benchmarks exactly; when either did not run, nothing is
    // printed. A 30 ms records time over a 25 ms parse prints 1.20x against an aim of 1.25x.
    reporter.ratio("list records / streamed parse", "BM_Records_DeviceList", "BM_StreamedParse_DeviceList", 1.25);
    reporter.ratio("track records / streamed parse", "BM_Records_Track", "BM_StreamedParse_Track", 1.25);
    // An aim of 0 prints the ratio with no aim beside it.
    reporter.ratio("track envelope / streamed parse", "BM_Envelope_Track", "BM_StreamedParse_Track", 0);
    benchmark::Shutdown();
    return 0;
}
