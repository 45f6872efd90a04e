#pragma once

#include <memory>

#include "platform/net/CurlOptions.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/Http.h"
#include "platform/net/InFlightCount.h"

namespace platform::net {

// The transport over libcurl: one worker thread per transport, no retries (a request goes out
// once, on a connection of its own: a dropped one is a failure), bounded time-outs and
// an overall deadline per request, answers capped in size, certificates always checked, no
// cookies or cache, nothing of a request or answer logged.
// GETs follow up to five redirects within http and https; request objects do not follow them.
// Destroying the transport cancels what is in flight (no callback) and joins its thread; the
// main run loop must outlive the transport.
class CurlHttp final : public Http {
public:
    explicit CurlHttp(CurlOptions options = {});
    ~CurlHttp() override;

    void get(GetRequest request, std::function<void(Response)> onSuccess, std::function<void(Error)> onFailure) override;
    std::shared_ptr<Request> newRequest(RequestSpec spec) override;
    Outcome blockingGet(const std::string& url, Duration timeout) override;

    // Asynchronous requests started whose callbacks have not yet run on the main loop; a
    // cancelled or dropped one no longer counts. Any thread.
    std::size_t requestsInFlight() const { return inFlight_.value(); }

private:
    CurlOptions options_;
    InFlightCount inFlight_;
    std::shared_ptr<CurlWorker> worker_;
};

}  // namespace platform::net
