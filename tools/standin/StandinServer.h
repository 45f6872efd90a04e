#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "standin/WireTypes.h"

namespace tracker::standin {

// Whether the server keeps what it received for requests(). A long-running service does not:
// the list would grow for its whole life and holds password digests.
enum class Recording { On, Off };

// An HTTP/1.1 server on 127.0.0.1 and a free port, for wire tests and the stand-in service.
// Routes are chosen by the longest matching path prefix; a request no route takes gets 404. It
// serves one request per connection unless told to keep connections open. One thread serves
// every connection; handlers run on it and must not block (a Reply waits by its own means, and a
// costly body is made on a second thread, started when one is first wanted). A request must
// arrive whole within the request time-out, and an answer's client must take some of it within
// the write time-out of its last step, or its connection is closed; past the connection cap a new
// connection is answered 503 and closed at once, and past the byte budget a request or answer is
// answered 503. A client that ends its sending while its answer waits is sent interim answers
// (102) until it comes, so that one gone altogether is noticed. A failure while serving one
// connection (out of memory) closes only it.
class StandinServer {
public:
    static constexpr std::size_t kDefaultConnectionCap = 4096;
    static constexpr std::size_t kDefaultByteBudget = 256 * 1024 * 1024;

    explicit StandinServer(Recording recording = Recording::On);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds and starts serving; false when no port could be bound or its thread not started.
    bool start();
    // Closes every connection at once, whatever its client does.
    void stop();
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"

    void route(std::string pathPrefix, Handler handler);
    void route(std::string pathPrefix, Reply reply);

    // Before start(): connections stay open between requests (up to 100), as a real service keeps them.
    void keepConnectionsOpen();
    // Before start(): how long a request may take to arrive whole, counted from its connection's
    // start or its previous answer; the connection is closed when it has not.
    void setRequestTimeout(std::chrono::milliseconds timeout);
    // Before start(): how long an answer may wait for its client to take any of its bytes.
    void setWriteTimeout(std::chrono::milliseconds timeout);
    // Before start(): how many connections are served at once; no more than the limit of open
    // files leaves room for.
    void setConnectionCap(std::size_t cap);
    // Before start(): how many bytes all connections may hold at once, of requests being read and
    // of answers their clients have not taken.
    void setByteBudget(std::size_t bytes);
    // Runs first thing in stop(), e.g. to end what handlers wait for.
    void onStop(std::function<void()> action);

    // While it runs: the connections it keeps, served or left by their clients while their calls
    // are handled.
    std::size_t connectionsKept() const;

    // Both stay empty when the server does not record.
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;

private:
    struct Loop;

    Reply answer(const ReceivedRequest& request);

    const Recording recording_;
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    int port_ = 0;
    std::chrono::milliseconds requestTimeout_{std::chrono::seconds(2)};
    std::chrono::milliseconds writeTimeout_{std::chrono::seconds(5)};
    std::size_t requestsPerConnection_ = 1;
    std::size_t connectionCap_ = kDefaultConnectionCap;
    std::size_t byteBudget_ = kDefaultByteBudget;

    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Handler>> routes_;
    std::vector<std::function<void()>> stopActions_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace tracker::standin
