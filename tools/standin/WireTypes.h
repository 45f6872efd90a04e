#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tracker::standin {

// What the stand-in's server hands its routes and gets back from them.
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
    // A body too costly to make on the loop: once the budget holds `bodyBound` bytes for the whole
    // body, `make` appends the rest of it to `body` on another thread, and the answer goes on.
    std::function<void(std::string& body)> make;
    std::size_t bodyBound = 0;
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

}  // namespace tracker::standin
