// The stand-in service under load: a plain call (the time server's answer, on a connection of
// its own) to a fresh stand-in, beside 2,000 idle connections and 200 that send a byte every
// 1.5 s, and beside 4 clients that ask again and again for the binding code of an id of 5,500
// digits, against 4 that ask plain calls as often; the threads the stand-in keeps while they are
// open and after they have gone. The loaded
// stand-in lets requests take a minute to arrive, so that its clients stay for the whole run
// rather than being cut off after 2 s as they would be.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "RatioReporter.h"
#include "platform/core/Secret.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"

namespace {

using namespace std::chrono_literals;

constexpr int kIdle = 2000;
constexpr int kTrickling = 200;
constexpr int kAskers = 4;
constexpr std::size_t kLongIdDigits = 5500;

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// One call on a connection of its own, read to its end; what was answered.
std::string call(int port, std::string_view request) {
    const int fd = connectTo(port);
    if (fd < 0) return {};
    std::string answer;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

// Whether a plain call was answered 200.
bool plainCall(int port) {
    return call(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").starts_with("HTTP/1.1 200 ");
}

std::size_t threadCount() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

// The stand-in as its program runs it.
struct Standin {
    explicit Standin(std::chrono::milliseconds requestTimeout) {
        service.serve(server);
        server.setRequestTimeout(requestTimeout);
        started = server.start();
    }
    tracker::standin::TrackerService service{platform::Secret("bench-key"), "http://tempuri.org/"};
    tracker::standin::StandinServer server{tracker::standin::Recording::Off};
    bool started = false;
};

// Idle connections that never send a byte and trickling ones that send one every 1.5 s, from a
// thread of their own, until it goes.
class Load {
public:
    explicit Load(int port) {
        for (int i = 0; i < kIdle + kTrickling; ++i) {
            const int fd = connectTo(port);
            if (fd >= 0) (i < kIdle ? idle_ : trickling_).push_back(fd);
        }
        trickler_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            do {
                for (const int fd : trickling_) ::send(fd, "G", 1, MSG_NOSIGNAL);
            } while (!ending_.wait_for(lock, 1500ms, [this] { return ended_; }));
        });
    }
    ~Load() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        ending_.notify_all();
        trickler_.join();
        for (const int fd : idle_) ::close(fd);
        for (const int fd : trickling_) ::close(fd);
    }
    std::size_t connections() const { return idle_.size() + trickling_.size(); }

private:
    std::vector<int> idle_;
    std::vector<int> trickling_;
    std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::thread trickler_;
};

// Clients that ask `path`, each on a thread of its own, one call after another until they go.
class Askers {
public:
    Askers(int port, const std::string& path) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        for (int i = 0; i < kAskers; ++i) {
            askers_.emplace_back([this, port, request] {
                while (!ended_) call(port, request);
            });
        }
    }
    ~Askers() {
        ended_ = true;
        for (auto& asker : askers_) asker.join();
    }

private:
    std::atomic<bool> ended_{false};
    std::vector<std::thread> askers_;
};

void BM_PlainCall_Fresh(benchmark::State& state) {
    Standin standin(2s);
    if (!standin.started) state.SkipWithError("the stand-in did not start");
    for (auto _ : state) {
        if (!plainCall(standin.server.port())) state.SkipWithError("a call was not answered");
    }
}
BENCHMARK(BM_PlainCall_Fresh)->Unit(benchmark::kMicrosecond);

void BM_PlainCall_BesideIdleAndTrickling(benchmark::State& state) {
    const std::size_t before = threadCount();
    Standin standin(60s);
    if (!standin.started) state.SkipWithError("the stand-in did not start");
    {
        Load load(standin.server.port());
        if (load.connections() < kIdle + kTrickling) state.SkipWithError("too few connections (the limit of open files?)");
        // The load's own thread is not the stand-in's.
        state.counters["threads_while"] = static_cast<double>(threadCount() - before - 1);
        for (auto _ : state) {
            if (!plainCall(standin.server.port())) state.SkipWithError("a call was not answered");
        }
    }
    state.counters["threads_after"] = static_cast<double>(threadCount() - before);
}
BENCHMARK(BM_PlainCall_BesideIdleAndTrickling)->Unit(benchmark::kMicrosecond);

// A plain call while other clients ask `path` again and again.
void plainCallBesideAskers(benchmark::State& state, const std::string& path) {
    Standin standin(2s);
    if (!standin.started) state.SkipWithError("the stand-in did not start");
    Askers askers(standin.server.port(), path);
    for (auto _ : state) {
        if (!plainCall(standin.server.port())) state.SkipWithError("a call was not answered");
    }
}

void BM_PlainCall_BesidePlainAskers(benchmark::State& state) { plainCallBesideAskers(state, "/"); }
BENCHMARK(BM_PlainCall_BesidePlainAskers)->Unit(benchmark::kMicrosecond);

void BM_PlainCall_BesideLongCodeAskers(benchmark::State& state) {
    plainCallBesideAskers(state, "/wxbd/" + std::string(kLongIdDigits, '7') + ".png");
}
BENCHMARK(BM_PlainCall_BesideLongCodeAskers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Both ends of every connection are open in this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("plain call beside 2,200 connections / fresh", "BM_PlainCall_BesideIdleAndTrickling",
                   "BM_PlainCall_Fresh", 1.5);
    reporter.ratio("plain call beside 4 plain askers / fresh", "BM_PlainCall_BesidePlainAskers",
                   "BM_PlainCall_Fresh", 0);
    // A long id costs the loop no more than a plain call does.
    reporter.ratio("plain call beside 4 long-code / 4 plain askers", "BM_PlainCall_BesideLongCodeAskers",
                   "BM_PlainCall_BesidePlainAskers", 1.5);
    benchmark::Shutdown();
    return 0;
}
