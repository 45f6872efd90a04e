#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"

namespace platform::net {

// Header names are kept as received; lookups by the helpers below ignore case.
using Headers = std::vector<std::pair<std::string, std::string>>;
std::optional<std::string> headerValue(const Headers& headers, std::string_view name);

struct Response {
    long status = 0;
    std::string contentType;  // the Content-Type without parameters ("text/xml"), lower case
    std::string body;         // raw bytes as received
    Headers headers;
};

enum class FailureKind {
    ConnectFailed,       // refused, unreachable, name not resolved
    TimedOut,            // connect or inactivity time-out
    ConnectionClosed,    // the peer closed mid-answer
    BadStatus,           // a status outside 200-299 where the kind of request fails on it
    BadContentType,      // an answer type the request does not accept
    Cancelled,
    Other,
};

struct Error {
    FailureKind kind = FailureKind::Other;
    std::string message;  // short, never holds a request or answer body
    long status = 0;      // the HTTP status where one arrived
};

// An asynchronous GET. `query` is written as given: "name=value" pairs joined by "&" after
// "?" (or after "&" when the URL already has a query). The caller escapes; nothing is
// re-escaped. The request fails on a status outside 200-299 and, when `acceptableContentTypes`
// is not empty, on a content type not in it.
struct GetRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::string> acceptableContentTypes;
};

// A request object (the SOAP route): any status arrives as a Response; only transport
// failures (and cancel) are Errors.
struct RequestSpec {
    std::string url;
    std::string method = "POST";
    Headers headers;
    std::string body;
    Duration timeout = std::chrono::seconds(60);  // inactivity time-out
};

class Request {
public:
    virtual ~Request() = default;
    // Exactly one callback runs, posted to the main run loop; none after cancel().
    virtual void startAsynchronous(std::function<void(Response)> onComplete,
                                   std::function<void(Error)> onFailure) = 0;
    // Blocks the calling thread until the answer or the failure.
    virtual std::variant<Response, Error> startSynchronous() = 0;
    virtual void cancel() = 0;
};

class Http {
public:
    virtual ~Http() = default;
    // Exactly one callback runs, posted to the main run loop.
    virtual void get(GetRequest request, std::function<void(Response)> onSuccess,
                     std::function<void(Error)> onFailure) = 0;
    virtual std::shared_ptr<Request> newRequest(RequestSpec spec) = 0;
    // Blocks the calling thread for at most `timeout`; any status arrives as a Response.
    virtual std::variant<Response, Error> blockingGet(const std::string& url, Duration timeout) = 0;
};

// The installed transport: the libcurl one unless a test installed another.
Http& http();
void installHttp(std::shared_ptr<Http> transport);

}  // namespace platform::net
