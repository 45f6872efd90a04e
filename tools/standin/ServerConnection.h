#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "standin/ByteBudget.h"
#include "standin/RequestReader.h"
#include "standin/WireTypes.h"

namespace tracker::standin {

class ServerConnection;

// What every connection of a server keeps to. Used on the server's loop thread only, but for `post`.
struct ConnectionRules {
    // How long a request may take to arrive whole, from the connection's start or its last answer.
    std::chrono::milliseconds requestTimeout{0};
    // How long an answer's bytes may wait for the client to take any of them.
    std::chrono::milliseconds writeTimeout{0};
    std::size_t requestsPerConnection = 1;  // the last one's answer closes the connection
    // What the requests read and the answers not yet sent of all connections may hold.
    ByteBudget* budget = nullptr;
    std::function<Reply(const ReceivedRequest&)> answer;
    // Runs a task on the loop, from any thread; drops it once the server has stopped.
    std::function<void(std::function<void()>)> post;
    // Runs a costly task on a thread besides the loop's, from the loop; drops it once the server
    // has stopped.
    std::function<void(std::function<void()>)> offLoop;
    // Told when a connection has closed.
    std::function<void(const ServerConnection*)> closed;
    // Told when a connection's client has gone while its call is still being handled: it counts no
    // more against the connections served, but is kept until it closes.
    std::function<void(const ServerConnection*)> left;
};

// One client connection on the server's loop: reads its requests, answers each as its Reply says
// and waits by timers, never blocking the loop. A read stays pending while an answer is made, so
// that a client that goes is noticed at once; one that only ends its sending still gets its
// answer, while one gone altogether is found out by an interim answer and gives back its place.
// A request or answer past the budget is answered 503, a costly one before it is made; an answer
// its client does not take in time, or a failure while serving (out of memory), closes only this
// connection.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(asio::ip::tcp::socket socket, const ConnectionRules& rules);

    void start();
    // Ends every wait and write of the connection and closes it.
    void close();

private:
    // Where the connection is in serving its client.
    enum class Phase {
        Reading,    // reading a request; none is being answered
        Answering,  // a request is being answered; nothing of its answer has gone yet
        Replying,   // the answer is on its way to the client
        Gone,       // the client went while its answer was being made; its call is still handled
        Finishing,  // the last answer has gone; what the client still sends is dropped
        Closed,
    };

    void read();
    void received(std::error_code error, std::size_t size);
    // After bytes came or an answer went: the next step for what the reader holds.
    void advance();
    void awaitRequest();
    void serve();
    void proceed(Reply reply);
    // Goes on with the reply it is given on the loop, from any thread, unless the connection has
    // closed meanwhile.
    std::function<void(Reply)> resumer();
    // Makes the body of a costly reply off the loop once the budget holds its bound, then goes on;
    // a body whose connection has gone or closed by its turn is not made.
    void makeBody(Reply reply);
    // No one waits any more for the body handed to the maker.
    void dropBody();
    // A client that ended its sending while its answer waits may have gone altogether, which
    // reading cannot tell: an interim answer now and each gap after draws a reset from a client
    // that has gone, and the reset closes the connection.
    void watchClient();
    void probe();
    // The client has gone altogether while its answer is made: its place and bytes go back at once,
    // but a call that has reached the service is still handled, as the service handles it whoever
    // waits; then the connection closes, its answer dropped.
    void clientGone();
    // The client went or its connection broke (a reset, a failed write): clientGone while its
    // answer is made, else the connection closes.
    void broken();
    // Answers `status` with its reason and closes the connection after.
    void refuse(int status);
    void send(Reply reply);
    void sendPieces(std::shared_ptr<const Reply> reply, std::size_t offset, std::size_t end, std::size_t piece);
    void sendEndlessly(std::shared_ptr<const std::string> chunk, std::chrono::milliseconds gap);
    void answered();
    // Runs `then` after `wait`, unless the connection closes or waits for something else first.
    void after(std::chrono::milliseconds wait, std::function<void()> then);
    void write(std::string bytes, std::function<void()> then = {});
    void writeFirst();
    void wrote(std::error_code error, std::size_t size);
    // Closes the connection and drops what its client has not taken.
    void cutOff();
    // Ends the connection in order after its last answer: sends no more, then reads and drops what
    // its client still sends until the client ends or a second has passed, and closes. Closed with
    // input unread, it would be reset, and the answers its client had not yet read lost. It is told
    // closed at once: it counts no more against the connections served.
    void finish();
    // Holds `bytes` of the budget in all, giving back or taking the difference; false, holding
    // what it held, when they do not fit.
    bool hold(std::size_t bytes);
    // Runs one step of the connection; a failure in it ends only this connection, with a 503 when
    // nothing of an answer has gone yet.
    template <typename Step>
    void shielded(Step&& step);

    asio::ip::tcp::socket socket_;
    asio::steady_timer timer_;
    unsigned timerUse_ = 0;  // tells a timer's end from that of a wait since replaced
    asio::steady_timer writeTimer_;
    unsigned writeTimerUse_ = 0;
    asio::steady_timer probeTimer_;
    const ConnectionRules& rules_;
    RequestReader reader_;
    RequestReader::Progress progress_ = RequestReader::Progress::Partial;
    std::array<char, 4096> incoming_{};
    std::deque<std::pair<std::string, std::function<void()>>> outbox_;
    std::size_t written_ = 0;  // of the outbox's first bytes
    std::size_t answerBytes_ = 0;
    std::size_t held_ = 0;
    std::size_t served_ = 0;
    // Whether the body handed to the maker is still waited for; read on the maker's thread.
    std::shared_ptr<std::atomic<bool>> bodyWanted_;
    Phase phase_ = Phase::Reading;
    bool reading_ = false;  // a read is pending
    bool writing_ = false;  // a write is pending
    bool headOnly_ = false;
    bool closeWhenAnswered_ = false;
    bool clientDone_ = false;  // the client has ended its sending
};

}  // namespace tracker::standin
