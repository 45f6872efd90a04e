#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "standin/RequestReader.h"
#include "standin/StandinServer.h"

namespace tracker::standin {

class ServerConnection;

// What every connection of a server keeps to. Used on the server's loop thread only, but for `post`.
struct ConnectionRules {
    // How long a request may take to arrive whole, from the connection's start or its last answer.
    std::chrono::milliseconds requestTimeout{0};
    std::size_t requestsPerConnection = 1;  // the last one's answer closes the connection
    std::function<Reply(const ReceivedRequest&)> answer;
    // Runs a task on the loop, from any thread; drops it once the server has stopped.
    std::function<void(std::function<void()>)> post;
    // Told when a connection has closed.
    std::function<void(const ServerConnection*)> closed;
};

// One client connection on the server's loop: reads its requests, answers each as its Reply says
// and waits by timers, never blocking the loop. A read stays pending while an answer is made, so
// that a client that goes is noticed at once.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(asio::ip::tcp::socket socket, const ConnectionRules& rules);

    void start();
    // Ends every wait and write of the connection and closes it.
    void close();

private:
    void read();
    // After bytes came or an answer went: the next step for what the reader holds.
    void advance();
    void awaitRequest();
    void serve();
    void proceed(Reply reply);
    void send(Reply reply);
    void sendPieces(std::shared_ptr<const Reply> reply, std::size_t offset, std::size_t end, std::size_t piece);
    void sendEndlessly(std::shared_ptr<const std::string> chunk, std::chrono::milliseconds gap);
    void answered();
    // Runs `then` after `wait`, unless the connection closes or waits for something else first.
    void after(std::chrono::milliseconds wait, std::function<void()> then);
    void write(std::string bytes, std::function<void()> then = {});
    void writeFirst();

    asio::ip::tcp::socket socket_;
    asio::steady_timer timer_;
    unsigned timerUse_ = 0;  // tells a timer's end from that of a wait since replaced
    const ConnectionRules& rules_;
    RequestReader reader_;
    RequestReader::Progress progress_ = RequestReader::Progress::Partial;
    std::array<char, 4096> incoming_{};
    std::deque<std::pair<std::string, std::function<void()>>> outbox_;
    std::size_t served_ = 0;
    bool reading_ = false;
    bool writing_ = false;
    bool answering_ = false;
    bool headOnly_ = false;
    bool closeWhenAnswered_ = false;
    bool closed_ = false;
};

}  // namespace tracker::standin
