/*
 * Sends HTTP requests through one shared CurlWorker. get builds a transfer from the options and
 * hands its outcome to a LoopDelivery on the main loop. newRequest makes CurlRequest objects on
 * the same worker and inFlight_. blockingGet makes the caller wait on a promise for one transfer's
 * outcome.
 */
#include "platform/net/CurlHttp.h"

#include <algorithm>
#include <future>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/net/CurlRequest.h"
#include "platform/net/LoopDelivery.h"

namespace platform::net {

CurlHttp::CurlHttp(CurlOptions options) : options_(options), worker_(std::make_shared<CurlWorker>()) {}

CurlHttp::~CurlHttp() = default;

void CurlHttp::get(GetRequest request, std::function<void(Response)> onSuccess, std::function<void(Error)> onFailure) {
    // The delivery is made first so the transfer's callback can capture it; it takes a hold on
    // inFlight_ and both callbacks.
    auto delivery = std::make_shared<LoopDelivery>(mainLoop(), inFlight_.hold(), std::move(onSuccess), std::move(onFailure));
    TransferSetup setup;
    setup.url = fullUrl(request);
    setup.followRedirects = true;
    setup.connectTimeout = options_.connectTimeout;
    setup.inactivityTimeout = options_.inactivityTimeout;
    setup.deadline = options_.requestDeadline;
    setup.answerLimit = options_.answerLimit;
    worker_->add(std::make_shared<CurlTransfer>(
        std::move(setup), [delivery, request = std::move(request)](Outcome outcome) {
            if (const auto* response = std::get_if<Response>(&outcome)) {
                // A response that rejection turns into an error is delivered as a failure instead
                // of a success.
                if (auto error = rejection(request, *response)) outcome = std::move(*error);
            }
            delivery->deliver(std::move(outcome));
        }));
}

std::shared_ptr<Request> CurlHttp::newRequest(RequestSpec spec) {
    return std::make_shared<CurlRequest>(worker_, std::move(spec), options_, inFlight_);
}

Outcome CurlHttp::blockingGet(const std::string& url, Duration timeout) {
    // The promise is move-only, so a shared_ptr lets the copyable std::function own it.
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto answer = promise->get_future();
    TransferSetup setup;
    setup.url = url;
    setup.followRedirects = true;
    // Each limit is the smaller of the configured one and the caller's timeout, so the deadline is
    // at most timeout.
    setup.connectTimeout = std::min(options_.connectTimeout, timeout);
    setup.inactivityTimeout = std::min(options_.inactivityTimeout, timeout);
    setup.deadline = std::min(options_.requestDeadline, timeout);
    setup.answerLimit = options_.answerLimit;
    setup.answersXml = false;
    worker_->add(std::make_shared<CurlTransfer>(
        std::move(setup), [promise](Outcome outcome) { promise->set_value(std::move(outcome)); }));
    // Waits for the worker to set the outcome; unlike get, no rejection check is made and nothing
    // goes through the main loop.
    return answer.get();
}

}  // namespace platform::net
