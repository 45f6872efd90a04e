#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/net/CurlHttp.h"
#include "standin/StandinServer.h"
#include "standin/SteadyLoop.h"
#include "standin/TrackerService.h"

namespace tracker::standin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kPlainCall = "GET /plain HTTP/1.1\r\nHost: a\r\n\r\n";

// A client connection on 127.0.0.1 that sends what the test says and reads what comes back.
class LoopbackConnection {
public:
    // `receiveRoom`, when set, is all the kernel takes in for it of what the server sends.
    explicit LoopbackConnection(int port, int receiveRoom = 0) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveRoom > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveRoom, sizeof receiveRoom);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    LoopbackConnection(LoopbackConnection&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), connected_(other.connected_) {}
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(LoopbackConnection&&) = delete;
    ~LoopbackConnection() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool send(std::string_view text) const {
        return connected_ && ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // The first bytes to come by `deadline`, at most a few KiB of them.
    std::string readFirst(Clock::time_point deadline) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd waiting{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }
    // Goes at once with a reset, as a client that fails or is killed does.
    void reset() {
        const linger abrupt{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
        ::close(std::exchange(fd_, -1));
    }
    // Ends the sending side only, as a client that has said all it will does.
    bool endSending() const { return connected_ && ::shutdown(fd_, SHUT_WR) == 0; }
    // Whether the server cut the connection off by `deadline`, found without reading a byte of
    // what it sent.
    bool cutOffBy(Clock::time_point deadline) const {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd waiting{fd_, 0, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) < 0) return false;
            if (waiting.revents & (POLLHUP | POLLERR)) return true;
        }
    }
    // What the server sent until it closed its end, or until `deadline`; `closed` tells which.
    struct Reading {
        bool closed = false;
        std::string bytes;
    };
    Reading readUntil(Clock::time_point deadline) const {
        Reading reading;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd waiting{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return reading;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                reading.closed = true;
                return reading;
            }
            reading.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

// Calls the server once over a connection of its own; what it answered, or "(closed)".
std::string plainCall(int port) {
    LoopbackConnection connection(port);
    if (!connection.send(kPlainCall)) return "(not sent)";
    const auto reading = connection.readUntil(Clock::now() + 2s);
    return reading.closed ? reading.bytes : "(not closed)";
}

Reply ok() {
    Reply reply;
    reply.body = "<ok/>";
    return reply;
}

// Calls the server until a plain call is answered, or `deadline` has passed; whether it was.
bool answeredBy(int port, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (plainCall(port).find("<ok/>") != std::string::npos) return true;
    }
    return false;
}

// What a client takes for its answer: the interim (1xx) answers before it are read past.
std::string_view finalAnswer(std::string_view bytes) {
    while (bytes.starts_with("HTTP/1.1 1")) {
        const auto end = bytes.find("\r\n\r\n");
        if (end == std::string_view::npos) return {};
        bytes.remove_prefix(end + 4);
    }
    return bytes;
}

// Where the calls of a route wait to be let through, any thread. A call never waits more than a
// few seconds, so that one that blocks the server's loop fails a test rather than hanging it.
class CallGate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(lock, 5s, [&] { return open_; });
    }
    // Whether `count` calls have come by a few seconds from now.
    bool awaitArrived(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return arrived_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t arrived_ = 0;
    bool open_ = false;
};

// A server of one place whose calls of /held are told to `arrivals`, then wait at a gate until the
// test opens it, and are then answered as `handled` says; /plain is answered at once.
struct HeldCallServer {
    explicit HeldCallServer(std::function<Reply()> handled) {
        arrivals.open();
        server.setConnectionCap(1);
        server.route("/plain", ok());
        server.route("/held", [this, handled = std::move(handled)](const ReceivedRequest&) {
            arrivals.pass();
            Reply held;
            held.gate = [this](std::function<void()> open) {
                std::lock_guard lock(mutex);
                gateOpen = std::move(open);
            };
            held.then = handled;
            return held;
        });
    }
    // Lets the held call go on; false when none waits at the gate.
    bool openGate() {
        std::lock_guard lock(mutex);
        if (!gateOpen) return false;
        gateOpen();
        return true;
    }
    // Whether the server keeps no connection by a few seconds from now.
    bool keepsNoneSoon() const {
        const auto until = Clock::now() + 5s;
        while (server.connectionsKept() != 0 && Clock::now() < until) std::this_thread::yield();
        return server.connectionsKept() == 0;
    }

    CallGate arrivals;
    std::mutex mutex;
    std::function<void()> gateOpen;
    StandinServer server{Recording::Off};
};

std::size_t threadCount() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

// Clients that open a connection and send nothing, and clients that send a byte now and then
// but never end their request, are cut off once the request time-out has passed since they
// connected; meanwhile a plain call is answered at once.
TEST(StandinConnections, RequestsThatDoNotArriveWholeInTimeAreClosedAndDelayNoOne) {
    StandinServer server(Recording::Off);
    server.keepConnectionsOpen();
    server.setRequestTimeout(200ms);
    server.route("/", ok());
    ASSERT_TRUE(server.start());

    std::vector<LoopbackConnection> idle;
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(idle.emplace_back(server.port()).send("GET /gpsAPI.asmx/selCS?sn=1"));
    LoopbackConnection trickling(server.port());
    const auto connected = Clock::now();
    const std::string request = "GET /plain HTTP/1.1\r\nHost: a\r\nX-Padding: ";
    LoopbackConnection::Reading trickled;
    // A byte each 20 ms, far quicker than any read time-out, never ending the request.
    for (std::size_t sent = 0; !trickled.closed && Clock::now() < connected + 3s; ++sent) {
        trickling.send(sent < request.size() ? request.substr(sent, 1) : "x");
        trickled = trickling.readUntil(Clock::now() + 20ms);
        if (sent == 2) {
            EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
        }
    }
    EXPECT_TRUE(trickled.closed);
    EXPECT_LT(Clock::now() - connected, 1500ms);
    for (const auto& connection : idle) EXPECT_TRUE(connection.readUntil(connected + 3s).closed);
}

// Past the cap a new connection is refused at once; the connections within it are served.
TEST(StandinConnections, PastTheCapANewConnectionIsRefusedAtOnce) {
    StandinServer server(Recording::Off);
    server.setConnectionCap(4);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::function<void()>> gates;
    server.route("/plain", ok());
    server.route("/held", [&](const ReceivedRequest&) {
        Reply held = ok();
        held.gate = [&](std::function<void()> open) {
            std::lock_guard lock(mutex);
            gates.push_back(std::move(open));
            arrived.notify_all();
        };
        return held;
    });
    ASSERT_TRUE(server.start());

    std::vector<LoopbackConnection> within;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(within.emplace_back(server.port()).send("GET /held HTTP/1.1\r\n\r\n"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return gates.size() == 4; })) << gates.size() << " came";
    }
    const auto refused = LoopbackConnection(server.port()).readUntil(Clock::now() + 1s);
    EXPECT_TRUE(refused.closed);
    EXPECT_TRUE(refused.bytes.empty() || refused.bytes.starts_with("HTTP/1.1 503 ")) << refused.bytes;

    std::vector<std::function<void()>> opens;
    {
        std::lock_guard lock(mutex);
        opens = std::move(gates);
    }
    for (const auto& open : opens) open();
    for (const auto& connection : within) {
        const auto answer = connection.readUntil(Clock::now() + 2s);
        EXPECT_TRUE(answer.closed);
        EXPECT_TRUE(answer.bytes.starts_with("HTTP/1.1 200 OK\r\n")) << answer.bytes;
        EXPECT_NE(answer.bytes.find("<ok/>"), std::string::npos) << answer.bytes;
    }
    // Their connections gone, a new one is served again.
    EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
}

// Hundreds of connections, idle, trickling or waiting for a held answer, take no thread of
// their own: the server has its one thread before, while and after they are open.
TEST(StandinConnections, ConnectionsTakeNoThreadsOfTheirOwn) {
    StandinServer server(Recording::Off);
    Reply held = ok();
    held.delay = 600s;
    server.route("/held", held);
    server.route("/plain", ok());
    const std::size_t before = threadCount();
    ASSERT_TRUE(server.start());
    EXPECT_EQ(threadCount(), before + 1);
    {
        std::vector<LoopbackConnection> clients;
        for (int i = 0; i < 300; ++i) {
            auto& client = clients.emplace_back(server.port());
            ASSERT_TRUE(client.send(i % 3 == 0 ? "" : i % 3 == 1 ? "GET /pl" : "GET /held HTTP/1.1\r\n\r\n"));
        }
        EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
        EXPECT_EQ(threadCount(), before + 1);
    }
    EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
    EXPECT_EQ(threadCount(), before + 1);
    server.stop();
    EXPECT_EQ(threadCount(), before);
}

// Stopping, as SIGTERM does, closes every connection at once, whatever its client is doing:
// trickling a request, waiting for a held answer, or reading an endless one.
TEST(StandinConnections, StoppingClosesEveryConnectionAtOnce) {
    StandinServer server(Recording::Off);
    server.setRequestTimeout(60s);
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);
    Reply endless = ok();
    endless.endless = true;
    endless.trickle = 10ms;
    server.route("/endless", endless);
    ASSERT_TRUE(server.start());

    LoopbackConnection trickling(server.port());
    LoopbackConnection waiting(server.port());
    LoopbackConnection reading(server.port());
    ASSERT_TRUE(trickling.send("GET /plain HTTP/1.1\r\nHo"));
    ASSERT_TRUE(waiting.send("GET /silent HTTP/1.1\r\n\r\n"));
    ASSERT_TRUE(reading.send("GET /endless HTTP/1.1\r\n\r\n"));
    EXPECT_FALSE(reading.readUntil(Clock::now() + 50ms).bytes.empty()) << "the endless answer flows";
    ASSERT_TRUE(trickling.send("s"));

    const auto stopping = Clock::now();
    server.stop();
    EXPECT_LT(Clock::now() - stopping, 1s);
    for (const auto* client : {&trickling, &waiting, &reading}) {
        EXPECT_TRUE(client->readUntil(stopping + 1s).closed);
    }
}

// Sends `request` on a connection of its own and reads the answer until the server closes it.
LoopbackConnection::Reading callOnce(int port, std::string_view request) {
    LoopbackConnection connection(port);
    if (!connection.send(request)) return {};
    return connection.readUntil(Clock::now() + 5s);
}

// A client that stops reading its answer holds its bytes of the budget only until the write
// time-out has passed since it last took any: meanwhile an answer past the budget is refused, and
// once it is cut off the same answer fits again.
TEST(StandinConnections, AnAnswerItsClientStopsTakingIsCutOffAndItsBytesFreed) {
    constexpr int kStalledRoom = 64 * 1024;
    constexpr std::size_t kBig = 8 * 1024 * 1024;  // more than the sockets' buffers take in
    StandinServer server(Recording::Off);
    server.setWriteTimeout(1s);
    server.setByteBudget(kBig + kBig / 4);
    Reply big;
    big.contentType = "text/plain";
    big.body.assign(kBig, 'x');
    server.route("/big", big);
    ASSERT_TRUE(server.start());
    constexpr std::string_view kBigCall = "GET /big HTTP/1.1\r\nConnection: close\r\n\r\n";

    LoopbackConnection stalled(server.port(), kStalledRoom);
    ASSERT_TRUE(stalled.send(kBigCall));
    // Its answer has begun: a first step taken, then no more.
    const auto begun = stalled.readFirst(Clock::now() + 5s);
    ASSERT_TRUE(begun.starts_with("HTTP/1.1 200 OK\r\n")) << begun.substr(0, 64);

    const auto refused = callOnce(server.port(), kBigCall);
    EXPECT_TRUE(refused.closed);
    EXPECT_TRUE(refused.bytes.starts_with("HTTP/1.1 503 ")) << refused.bytes.substr(0, 64);
    EXPECT_NE(plainCall(server.port()).find("404"), std::string::npos) << "a small answer fits beside it";

    EXPECT_TRUE(stalled.cutOffBy(Clock::now() + 5s));
    const auto served = callOnce(server.port(), kBigCall);
    EXPECT_TRUE(served.closed);
    EXPECT_TRUE(served.bytes.starts_with("HTTP/1.1 200 OK\r\n")) << served.bytes.substr(0, 64);
    EXPECT_EQ(served.bytes.size() - served.bytes.find("\r\n\r\n") - 4, kBig);
}

// A request body past the budget is refused as it comes, not read to its end.
TEST(StandinConnections, ARequestPastTheBudgetIsRefused) {
    StandinServer server(Recording::Off);
    server.setRequestTimeout(60s);
    server.setByteBudget(1024 * 1024);
    server.route("/", ok());
    ASSERT_TRUE(server.start());

    LoopbackConnection sending(server.port());
    ASSERT_TRUE(sending.send("POST /soap HTTP/1.1\r\nContent-Length: 4000000\r\n\r\n"));
    sending.send(std::string(1536 * 1024, 'x'));
    const auto refused = sending.readUntil(Clock::now() + 5s);
    EXPECT_TRUE(refused.closed) << "the rest of the body is not waited for";
    EXPECT_TRUE(refused.bytes.empty() || refused.bytes.starts_with("HTTP/1.1 503 ")) << refused.bytes;
    EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
}

// A failure while answering, at once, once a wait has passed or while a body is made off the
// loop, ends that call with a 503 and nothing else: the server answers on.
TEST(StandinConnections, AFailureWhileServingEndsOnlyItsConnection) {
    StandinServer server(Recording::Off);
    server.route("/plain", ok());
    server.route("/at-once", [](const ReceivedRequest&) -> Reply { throw std::bad_alloc(); });
    server.route("/later", [](const ReceivedRequest&) {
        Reply later;
        later.delay = 1ms;
        later.then = []() -> Reply { throw std::bad_alloc(); };
        return later;
    });
    server.route("/made", [](const ReceivedRequest&) {
        Reply costly;
        costly.make = [](std::string&) { throw std::bad_alloc(); };
        return costly;
    });
    ASSERT_TRUE(server.start());

    for (const char* path : {"/at-once", "/later", "/made"}) {
        SCOPED_TRACE(path);
        const auto failed = callOnce(server.port(), "GET " + std::string(path) + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(failed.closed);
        EXPECT_TRUE(failed.bytes.starts_with("HTTP/1.1 503 ")) << failed.bytes;
        EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
    }
}

// A client that ends its sending after its request still gets the answer, whether it comes at
// once, after a wait or once a gate opens.
TEST(StandinConnections, AClientThatEndsItsSendingStillGetsItsAnswer) {
    StandinServer server(Recording::Off);
    server.keepConnectionsOpen();
    std::mutex mutex;
    std::condition_variable arrived;
    std::function<void()> gateOpen;
    server.route("/plain", ok());
    Reply delayed = ok();
    delayed.delay = 20ms;
    server.route("/delayed", delayed);
    server.route("/held", [&](const ReceivedRequest&) {
        Reply held = ok();
        held.gate = [&](std::function<void()> open) {
            std::lock_guard lock(mutex);
            gateOpen = std::move(open);
            arrived.notify_all();
        };
        return held;
    });
    ASSERT_TRUE(server.start());

    for (const char* path : {"/plain", "/delayed", "/held"}) {
        SCOPED_TRACE(path);
        LoopbackConnection client(server.port());
        ASSERT_TRUE(client.send("GET " + std::string(path) + " HTTP/1.1\r\n\r\n"));
        ASSERT_TRUE(client.endSending());
        if (std::string_view(path) == "/held") {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return static_cast<bool>(gateOpen); }));
            gateOpen();
        }
        const auto answer = client.readUntil(Clock::now() + 5s);
        EXPECT_TRUE(answer.closed);
        EXPECT_TRUE(finalAnswer(answer.bytes).starts_with("HTTP/1.1 200 OK\r\n")) << answer.bytes;
        EXPECT_TRUE(answer.bytes.ends_with("\r\n\r\n<ok/>")) << answer.bytes;
    }
}

// A client that goes altogether while its answer waits, delayed or held, gives back its place
// long before the wait ends: found at once when it goes unread or with a reset, and at the next
// interim answer when it has read one. Its call, held before handling, is still handled once let
// through.
TEST(StandinConnections, AClientGoneWhileItsAnswerWaitsGivesBackItsPlace) {
    enum class Going { closes, readsAnInterimAnswerAndCloses, resets };
    struct Case {
        const char* path;
        Going going;
        Clock::duration foundWithin;
    };
    for (const auto& [path, going, foundWithin] :
         {Case{"/delayed", Going::closes, 500ms}, Case{"/held", Going::closes, 500ms},
          Case{"/held", Going::readsAnInterimAnswerAndCloses, 3s}, Case{"/held", Going::resets, 500ms}}) {
        SCOPED_TRACE(std::string(path) + " going " + std::to_string(static_cast<int>(going)));
        CallGate handled;
        handled.open();
        HeldCallServer held([&handled] {
            handled.pass();
            return ok();
        });
        auto& server = held.server;
        server.route("/delayed", [&](const ReceivedRequest&) {
            held.arrivals.pass();
            Reply delayed = ok();
            delayed.delay = 600s;
            return delayed;
        });
        ASSERT_TRUE(server.start());

        {
            LoopbackConnection client(server.port());
            ASSERT_TRUE(client.send("GET " + std::string(path) + " HTTP/1.1\r\n\r\n"));
            ASSERT_TRUE(held.arrivals.awaitArrived(1));
            EXPECT_NE(plainCall(server.port()).find(" 503 "), std::string::npos) << "the one place is taken";
            if (going == Going::readsAnInterimAnswerAndCloses) {
                ASSERT_TRUE(client.endSending());
                EXPECT_EQ(client.readFirst(Clock::now() + 2s), "HTTP/1.1 102 Processing\r\n\r\n");
            }
            if (going == Going::resets) client.reset();
        }
        EXPECT_TRUE(answeredBy(server.port(), Clock::now() + foundWithin));
        if (held.openGate()) {
            EXPECT_TRUE(handled.awaitArrived(1));
        }
    }
}

// A client gone while its call is held, whose handling then fails: nothing of the connection is
// kept once the failure is in, though no refusal can reach anyone.
TEST(StandinConnections, AFailureAfterItsClientWentLeavesNothingKept) {
    HeldCallServer held([]() -> Reply { throw std::bad_alloc(); });
    ASSERT_TRUE(held.server.start());
    {
        LoopbackConnection client(held.server.port());
        ASSERT_TRUE(client.send("GET /held HTTP/1.1\r\n\r\n"));
        ASSERT_TRUE(held.arrivals.awaitArrived(1));
    }
    // Its place given back: the client is known to be gone.
    ASSERT_TRUE(answeredBy(held.server.port(), Clock::now() + 2s));
    ASSERT_TRUE(held.openGate());
    EXPECT_TRUE(held.keepsNoneSoon());
}

// A client that ended its sending while its call was held, and breaks off once its answer is on
// its way: the connection closes at once, kept no longer than a write takes to fail.
TEST(StandinConnections, AClientThatBreaksOffWhileItsAnswerGoesLeavesNothingKept) {
    HeldCallServer held([] {
        Reply big = ok();
        big.body.assign(8 * 1024 * 1024, 'x');  // more than the sockets' buffers take in
        return big;
    });
    held.server.setWriteTimeout(60s);
    ASSERT_TRUE(held.server.start());
    LoopbackConnection client(held.server.port(), 4096);
    ASSERT_TRUE(client.send("GET /held HTTP/1.1\r\n\r\n"));
    ASSERT_TRUE(client.endSending());
    ASSERT_EQ(client.readFirst(Clock::now() + 2s), "HTTP/1.1 102 Processing\r\n\r\n");
    ASSERT_TRUE(held.openGate());
    std::string begun;
    while (begun.find("HTTP/1.1 200 OK\r\n") == std::string::npos) {
        const auto more = client.readFirst(Clock::now() + 2s);
        ASSERT_FALSE(more.empty()) << begun;
        begun += more;
    }
    client.reset();
    EXPECT_TRUE(held.keepsNoneSoon());
}

// An answer whose body is costly holds the body's bound of the budget before the body is made:
// past the budget it is refused unmade; within it, it is made once and sent whole.
TEST(StandinConnections, ACostlyAnswerPastTheBudgetIsRefusedBeforeItIsMade) {
    StandinServer server(Recording::Off);
    server.setByteBudget(64 * 1024);
    std::atomic<int> made{0};
    const auto costly = [&made](std::size_t bound) {
        return [&made, bound](const ReceivedRequest&) {
            Reply reply = ok();
            reply.bodyBound = bound;
            reply.make = [&made](std::string& body) {
                ++made;
                body += "<made/>";
            };
            return reply;
        };
    };
    server.route("/past", costly(1024 * 1024));
    server.route("/within", costly(1024));
    ASSERT_TRUE(server.start());

    const auto refused = callOnce(server.port(), "GET /past HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(refused.bytes.starts_with("HTTP/1.1 503 ")) << refused.bytes;
    EXPECT_EQ(made, 0);
    const auto served = callOnce(server.port(), "GET /within HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(served.bytes.starts_with("HTTP/1.1 200 OK\r\n")) << served.bytes;
    EXPECT_NE(served.bytes.find("Content-Length: 12\r\n"), std::string::npos) << served.bytes;
    EXPECT_TRUE(served.bytes.ends_with("\r\n\r\n<ok/><made/>")) << served.bytes;
    EXPECT_EQ(made, 1);
}

// Costly bodies are made off the loop: while they are being made a plain call is answered at
// once, and each costly answer then comes whole.
TEST(StandinConnections, CostlyBodiesBeingMadeKeepNoOtherCallWaiting) {
    StandinServer server(Recording::Off);
    CallGate makers;
    server.route("/plain", ok());
    server.route("/costly", [&](const ReceivedRequest&) {
        Reply costly = ok();
        costly.bodyBound = 64;
        costly.make = [&makers](std::string& body) {
            makers.pass();
            body += "<made/>";
        };
        return costly;
    });
    ASSERT_TRUE(server.start());

    std::vector<LoopbackConnection> clients;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(clients.emplace_back(server.port()).send("GET /costly HTTP/1.1\r\n\r\n"));
    ASSERT_TRUE(makers.awaitArrived(1));
    EXPECT_NE(plainCall(server.port()).find("<ok/>"), std::string::npos);
    makers.open();
    for (const auto& client : clients) {
        const auto answer = client.readUntil(Clock::now() + 5s);
        EXPECT_TRUE(answer.closed);
        EXPECT_TRUE(answer.bytes.starts_with("HTTP/1.1 200 OK\r\n")) << answer.bytes;
        EXPECT_TRUE(answer.bytes.ends_with("\r\n\r\n<ok/><made/>")) << answer.bytes;
    }
}

// Clients that ask for a costly answer and go while the maker is busy leave no body to be made:
// a client that asks after them waits only for the body being made, and then its own.
TEST(StandinConnections, CostlyBodiesOfClientsGoneAreNotMade) {
    constexpr std::size_t kGone = 20;
    constexpr std::string_view kCostlyCall = "GET /costly HTTP/1.1\r\n\r\n";
    CallGate makers;
    std::atomic<std::size_t> asked{0};
    std::atomic<std::size_t> made{0};
    StandinServer server(Recording::Off);
    server.setConnectionCap(1);
    server.route("/plain", ok());
    server.route("/costly", [&](const ReceivedRequest&) {
        ++asked;
        Reply costly = ok();
        costly.bodyBound = 64;
        costly.make = [&](std::string& body) {
            ++made;
            makers.pass();
            body += "<made/>";
        };
        return costly;
    });
    ASSERT_TRUE(server.start());

    {
        LoopbackConnection first(server.port());
        ASSERT_TRUE(first.send(kCostlyCall));
        ASSERT_TRUE(makers.awaitArrived(1));
    }
    // Each gives back the one place once it is known to be gone, its body still waiting its turn.
    ASSERT_TRUE(answeredBy(server.port(), Clock::now() + 2s));
    for (std::size_t i = 0; i < kGone; ++i) {
        ASSERT_TRUE(LoopbackConnection(server.port()).send(kCostlyCall));
        ASSERT_TRUE(answeredBy(server.port(), Clock::now() + 2s)) << "client " << i;
    }
    EXPECT_EQ(asked, kGone + 1);

    LoopbackConnection waiting(server.port());
    ASSERT_TRUE(waiting.send(kCostlyCall));
    makers.open();
    const auto answer = waiting.readUntil(Clock::now() + 5s);
    EXPECT_TRUE(answer.bytes.ends_with("\r\n\r\n<ok/><made/>")) << answer.bytes;
    EXPECT_EQ(made, 2u) << "bodies made, the gone clients' too";
}

// More answers held back, before or after handling, than a pool of threads would have: a call of
// another method is still answered at once.
TEST(StandinConnections, HeldAnswersKeepNoOtherCallWaiting) {
    const std::size_t heldCalls = 40;
    for (const char* option : {"--hold", "--delay"}) {
        SCOPED_TRACE(option);
        TrackerService service{platform::Secret("key"), "http://tempuri.org/"};
        StandinServer server(Recording::Off);
        service.serve(server);
        service.answers().add(std::get<AnswerRule>(AnswerRule::fromOption(option, "selCS=600000")));
        std::mutex mutex;
        std::condition_variable arrived;
        std::size_t held = 0;
        service.answers().reportTo([&](const std::string&) {
            std::lock_guard lock(mutex);
            ++held;
            arrived.notify_all();
        });
        ASSERT_TRUE(server.start());

        std::vector<LoopbackConnection> clients;
        for (std::size_t i = 0; i < heldCalls; ++i) {
            ASSERT_TRUE(clients.emplace_back(server.port()).send("GET /gpsAPI.asmx/selCS?sn=1 HTTP/1.1\r\nHost: a\r\n\r\n"));
        }
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(arrived.wait_for(lock, 5s, [&] { return held == heldCalls; })) << held << " calls came";
        }
        platform::net::CurlHttp http;
        const auto outcome = http.blockingGet(server.baseUrl() + "/gpsAPI.asmx/selWXBD", 2s);
        EXPECT_TRUE(std::holds_alternative<platform::net::Response>(outcome));
    }
}

// Past the requests one connection serves, it ends in order: a client that sent more requests at
// once than are answered, and reads slowly, still reads every answer sent, then the connection's end.
TEST(StandinConnections, PipelinedRequestsPastTheLastAnswerLoseNoAnswer) {
    StandinServer server(Recording::Off);
    server.keepConnectionsOpen();
    Reply padded = ok();
    padded.body.append(2000, ' ');
    server.route("/", padded);
    ASSERT_TRUE(server.start());

    LoopbackConnection client(server.port(), 4096);
    std::string requests;
    for (int i = 0; i < 400; ++i) requests += kPlainCall;
    ASSERT_TRUE(client.send(requests));
    const auto reading = client.readUntil(Clock::now() + 5s);
    EXPECT_TRUE(reading.closed);
    std::size_t answers = 0;
    for (auto at = reading.bytes.find("HTTP/1.1 200 OK"); at != std::string::npos;
         at = reading.bytes.find("HTTP/1.1 200 OK", at + 1)) {
        ++answers;
    }
    EXPECT_EQ(answers, 100u);
}

// Whatever the loop throws, it runs on once what the failure cut short is mended, even when a
// mending fails in turn; it ends only when the loop returns.
TEST(StandinConnections, NothingThrownOnTheLoopEndsIt) {
    int runs = 0;
    int mends = 0;
    EXPECT_NO_THROW(runSteadily(
        [&] {
            if (++runs < 3) throw std::bad_alloc();
        },
        [&] {
            if (++mends == 1) throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
        }));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(mends, 3);
}

}  // namespace
}  // namespace tracker::standin
