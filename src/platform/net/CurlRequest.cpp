/*
 * Implements a request object over the transport's worker. A start builds one CurlTransfer from
 * the spec and the transport limits, records it under the mutex, and hands it to the worker while
 * the transport still exists. The asynchronous start sends the outcome through a LoopDelivery
 * holding an in-flight count; the synchronous one waits on a promise that the transfer fulfils.
 * cancel() marks the request final, cancels the delivery so no callback runs, and asks the worker
 * to finish the transfer as Cancelled; the destructor calls it.
 */
#include "platform/net/CurlRequest.h"

#include <algorithm>
#include <future>
#include <utility>

namespace platform::net {

CurlRequest::CurlRequest(std::weak_ptr<CurlWorker> worker, RequestSpec spec, CurlOptions options,
                         InFlightCount inFlight)
    : worker_(std::move(worker)), spec_(std::move(spec)), options_(options), inFlight_(std::move(inFlight)) {}

CurlRequest::~CurlRequest() { cancel(); }

std::shared_ptr<CurlTransfer> CurlRequest::makeTransfer(CurlTransfer::Done done) const {
    TransferSetup setup;
    setup.url = spec_.url;
    setup.method = spec_.method;
    setup.headers = spec_.headers;
    setup.body = spec_.body;
    setup.connectTimeout = options_.connectTimeout;
    // The spec's time-out can only shorten the transport's: a 10-second spec under a 60-second
    // option gives 10, and a 90-second spec gives 60.
    setup.inactivityTimeout = std::min(options_.inactivityTimeout, spec_.timeout);
    setup.deadline = options_.requestDeadline;
    setup.answerLimit = options_.answerLimit;
    return std::make_shared<CurlTransfer>(std::move(setup), std::move(done));
}

void CurlRequest::startAsynchronous(std::function<void(Response)> onComplete, std::function<void(Error)> onFailure) {
    auto delivery = std::make_shared<LoopDelivery>(mainLoop(), inFlight_.hold(), std::move(onComplete), std::move(onFailure));
    std::shared_ptr<CurlTransfer> transfer;
    {
        std::lock_guard lock(mutex_);
        if (started_ || cancelled_) return;
        started_ = true;
        transfer = makeTransfer([delivery](Outcome outcome) { delivery->deliver(std::move(outcome)); });
        transfer_ = transfer;
        delivery_ = delivery;
    }
    if (auto worker = worker_.lock()) {
        worker->add(std::move(transfer));
    } else {
        // The worker is gone with its transport, so nothing would ever finish the transfer; the
        // failure goes to the delivery here instead.
        delivery->deliver(Error{FailureKind::Other, "transport closed", 0});
    }
}

Outcome CurlRequest::startSynchronous() {
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto answer = promise->get_future();
    std::shared_ptr<CurlTransfer> transfer;
    {
        std::lock_guard lock(mutex_);
        if (started_ || cancelled_) return Error{FailureKind::Cancelled, "cancelled", 0};
        started_ = true;
        transfer = makeTransfer([promise](Outcome outcome) { promise->set_value(std::move(outcome)); });
        transfer_ = transfer;
    }
    auto worker = worker_.lock();
    if (!worker) return Error{FailureKind::Other, "transport closed", 0};
    worker->add(std::move(transfer));
    // Releasing the worker before blocking lets the transport be destroyed meanwhile; its
    // destructor then finishes the transfer as Cancelled, which fulfils the promise.
    worker.reset();
    return answer.get();
}

void CurlRequest::cancel() {
    std::shared_ptr<CurlTransfer> transfer;
    std::shared_ptr<LoopDelivery> delivery;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        transfer = std::move(transfer_);
        delivery = std::move(delivery_);
    }
    if (delivery) delivery->cancel();
    if (!transfer) return;
    if (auto worker = worker_.lock()) worker->cancel(std::move(transfer));
}

}  // namespace platform::net
