#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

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

// How to answer. The delays are real time on the server's threads; stopping the server cuts
// every wait short.
struct Reply {
    int status = 200;
    std::string contentType = "text/xml";
    std::string body;
    HeaderList headers;  // further headers, e.g. "Date"
    std::chrono::milliseconds delay{0};  // before the status line
    std::chrono::milliseconds trickle{0};  // when set, the body goes in four pieces, this long apart
    std::optional<std::size_t> closeAfter;  // close the connection after this many body bytes
    bool silent = false;                    // never answer; hold the connection until stop()
    bool endless = false;  // send the body again and again (chunked), `trickle` apart, until the client goes
    bool drop = false;     // close the connection at once, nothing of the answer sent
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

// Whether the server keeps what it received for requests(). A long-running service does not:
// the list would grow for its whole life and holds password digests.
enum class Recording { On, Off };

// An HTTP server on 127.0.0.1 and a free port, for wire tests and the stand-in service. Routes
// are chosen by the longest matching path prefix; a request no route takes gets 404. It serves
// one request per connection unless told to keep connections open. Each connection has a thread
// of its own, so an answer held back or a silent client delays no other connection.
class StandinServer {
public:
    explicit StandinServer(Recording recording = Recording::On);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds and starts serving; false when no port could be bound or serving did not begin.
    bool start();
    void stop();
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"

    void route(std::string pathPrefix, Handler handler);
    void route(std::string pathPrefix, Reply reply);

    // Before start(): connections stay open between requests, as a real service keeps them.
    // Stopping then waits for a client that holds one idle (the idle time-out at most).
    void keepConnectionsOpen();
    // Before start(): how long a client may leave a request unfinished before its connection is
    // closed. An open connection waits as long for its next request, in whole seconds (at least one).
    void setIdleTimeout(std::chrono::milliseconds timeout);
    // Runs first thing in stop(), e.g. to end what handlers wait for.
    void onStop(std::function<void()> action);

    // Both stay empty when the server does not record.
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;

private:
    Reply answer(const ReceivedRequest& request);
    // Waits for up to `d`; false when the server stops first.
    bool pause(std::chrono::milliseconds d);

    // Stops a listen thread that has not ended by itself and joins it.
    void endListening();

    const Recording recording_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_ = false;
    int port_ = 0;
    std::chrono::milliseconds idleTimeout_{std::chrono::seconds(2)};

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<std::pair<std::string, Handler>> routes_;
    std::vector<std::function<void()>> stopActions_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace tracker::standin
