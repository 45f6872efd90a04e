#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/net/CurlHttp.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"

namespace tracker::standin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A client connection on 127.0.0.1 that sends what the test says and never reads an answer.
class LoopbackConnection {
public:
    explicit LoopbackConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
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
    // Whether the server closes its end before `deadline`.
    bool closedBy(Clock::time_point deadline) const {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd waiting{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
            char byte = 0;
            const ssize_t got = ::recv(fd_, &byte, 1, 0);
            if (got <= 0) return true;
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

std::string bodyOf(const platform::net::Outcome& outcome) {
    const auto* response = std::get_if<platform::net::Response>(&outcome);
    return response ? response->body : "(failed)";
}

// Clients that begin a request and go quiet are cut off after the idle time-out, and while they
// wait a normal request is answered at once.
TEST(StandinConnections, UnfinishedRequestsAreClosedAndDelayNoOne) {
    StandinServer server(Recording::Off);
    server.keepConnectionsOpen();
    server.setRequestTimeout(100ms);
    Reply ok;
    ok.body = "<ok/>";
    server.route("/", ok);
    ASSERT_TRUE(server.start());

    std::vector<LoopbackConnection> idle;
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(idle.emplace_back(server.port()).send("GET /gpsAPI.asmx/selCS?sn=1"));
    }
    const auto deadline = Clock::now() + 2s;
    platform::net::CurlHttp http;
    EXPECT_EQ(bodyOf(http.blockingGet(server.baseUrl() + "/", 2s)), "<ok/>");
    for (const auto& connection : idle) EXPECT_TRUE(connection.closedBy(deadline));
    server.stop();
}

// More answers held back than a fixed pool of threads would have: a call of another method is
// still answered at once.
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
        clients.clear();
        server.stop();
    }
}

}  // namespace
}  // namespace tracker::standin
