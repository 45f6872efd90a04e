#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tracker::standin {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request as the server received it.
struct ReceivedRequest {
    std::string method;
    std::string path;   // decoded by the server
    std::string query;  // the raw query text, byte for byte as sent (no "?")
    HeaderList headers;
    std::string body;
};

// How to answer. The waits are timers on the server's loop: a waiting answer keeps no other
// connection waiting, and stopping the server ends every wait.
struct Reply {
    int status = 200;
    std::string contentType = "text/xml";
    std::string body;
    HeaderList headers;  // further headers, e.g. "Date"
    std::chrono::milliseconds delay{0};  // before the status line, or before `gate` and `then`
    std::chrono::milliseconds trickle{0};  // when set, the body goes in four pieces, this long apart
    std::optional<std::size_t> closeAfter;  // close the connection after this many body bytes
    bool silent = false;                    // never answer; hold the connection until stop()
    bool endless = false;  // send the body again and again (chunked), `trickle` apart, until the client goes
    bool drop = false;     // close the connection at once, nothing of the answer sent
    // An answer not yet known. After `delay`, `gate` (when set) is given a function to call, from
    // any thread, once the answer may go on; then `then` (when set) gives the answer, which may
    // wait in turn. Both run on the server's loop.
    std::function<void(std::function<void()> open)> gate;
    std::function<Reply()> then;
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

// Whether the server keeps what it received for requests(). A long-running service does not:
// the list would grow for its whole life and holds password digests.
enum class Recording { On, Off };

// An HTTP/1.1 server on 127.0.0.1 and a free port, for wire tests and the stand-in service.
// Routes are chosen by the longest matching path prefix; a request no route takes gets 404. It
// serves one request per connection unless told to keep connections open. One thread serves
// every connection; handlers run on it and must not block (a Reply waits by its own means). A
// request must arrive whole within the request time-out; past the connection cap a new
// connection is answered 503 and closed at once.
class StandinServer {
public:
    static constexpr std::size_t kDefaultConnectionCap = 4096;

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
    // Before start(): how many connections are served at once; no more than the limit of open
    // files leaves room for.
    void setConnectionCap(std::size_t cap);
    // Runs first thing in stop(), e.g. to end what handlers wait for.
    void onStop(std::function<void()> action);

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
    std::size_t requestsPerConnection_ = 1;
    std::size_t connectionCap_ = kDefaultConnectionCap;

    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Handler>> routes_;
    std::vector<std::function<void()>> stopActions_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace tracker::standin
