#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    std::string charset;      // its charset parameter, lower case; empty when the answer names none
    std::string body;         // raw bytes as received
    Headers headers;
};

enum class FailureKind {
    ConnectFailed,       // refused, unreachable, name not resolved
    TimedOut,            // connect or inactivity time-out, or the request's deadline passed
    TooLarge,            // the answer went past the transport's limit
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

using Outcome = std::variant<Response, Error>;

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// An asynchronous GET. `query` is written as given: "name=value" pairs joined by "&" after
// "?" (or after "&" when the URL already has a query). The caller escapes; nothing is
// re-escaped. The request fails on a status outside 200-299 and, when `acceptableContentTypes`
// is not empty, on a content type not in it.
struct GetRequest {
    std::string url;
    QueryItems query;
    std::vector<std::string> acceptableContentTypes;
};

// "a=1&b=" from the items, as given.
std::string queryText(const QueryItems& query);
// The URL a GetRequest goes to.
std::string fullUrl(const GetRequest& request);
// Splits a Content-Type header value into the lower-case type and charset of a Response.
void setContentType(Response& response, std::string_view headerValue);
// The failure a GetRequest turns an answer into, if any (status, then content type).
std::optional<Error> rejection(const GetRequest& request, const Response& response);

// A request object (the SOAP route): any status arrives as a Response; only transport
// failures (and cancel) are Errors. A "Content-Length" given here is replaced by the byte
// count of `body`; header names and values holding line breaks fail the request.
struct RequestSpec {
    std::string url;
    std::string method = "POST";
    Headers headers;
    std::string body;
    // Inactivity time-out; the transport's own (http_inactivity_timeout) when that is shorter.
    Duration timeout = std::chrono::seconds(60);
};

class Request {
public:
    virtual ~Request() = default;
    virtual const RequestSpec& spec() const = 0;
    // Exactly one callback runs, posted to the main run loop; none after cancel(). A request
    // starts once: later starts do nothing (a later startSynchronous gives a Cancelled error).
    virtual void startAsynchronous(std::function<void(Response)> onComplete,
                                   std::function<void(Error)> onFailure) = 0;
    // Blocks the calling thread until the answer or the failure.
    virtual Outcome startSynchronous() = 0;
    // Also final for a request not started yet. Destroying a request cancels it.
    virtual void cancel() = 0;
};

class Http {
public:
    virtual ~Http() = default;
    // Exactly one callback runs, posted to the main run loop.
    virtual void get(GetRequest request, std::function<void(Response)> onSuccess,
                     std::function<void(Error)> onFailure) = 0;
    virtual std::shared_ptr<Request> newRequest(RequestSpec spec) = 0;
    // Blocks the calling thread for at most `timeout`, or less after the transport's inactivity
    // time-out without data; any status arrives as a Response.
    virtual Outcome blockingGet(const std::string& url, Duration timeout) = 0;
};

// The installed transport: the libcurl one with default options unless another was installed.
Http& http();
void installHttp(std::shared_ptr<Http> transport);

}  // namespace platform::net
