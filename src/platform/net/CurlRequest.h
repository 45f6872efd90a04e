/*
 * Declares the libcurl request object. It keeps only a weak reference to the worker, so a request
 * that outlives its transport fails instead of keeping the worker thread alive, and one mutex
 * guards its start and cancel state.
 */
#pragma once

#include <memory>
#include <mutex>

#include "platform/net/CurlOptions.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/Http.h"
#include "platform/net/InFlightCount.h"
#include "platform/net/LoopDelivery.h"

namespace platform::net {

class CurlRequest final : public Request {
public:
    CurlRequest(std::weak_ptr<CurlWorker> worker, RequestSpec spec, CurlOptions options, InFlightCount inFlight);
    ~CurlRequest() override;

    const RequestSpec& spec() const override { return spec_; }
    void startAsynchronous(std::function<void(Response)> onComplete, std::function<void(Error)> onFailure) override;
    Outcome startSynchronous() override;
    void cancel() override;

private:
    std::shared_ptr<CurlTransfer> makeTransfer(CurlTransfer::Done done) const;

    std::weak_ptr<CurlWorker> worker_;
    RequestSpec spec_;
    CurlOptions options_;
    InFlightCount inFlight_;

    std::mutex mutex_;  // a synchronous start may be cancelled from another thread
    bool started_ = false;
    bool cancelled_ = false;
    // Set by a start and taken by cancel(); empty after a cancel.
    std::shared_ptr<CurlTransfer> transfer_;
    std::shared_ptr<LoopDelivery> delivery_;
};

}  // namespace platform::net
