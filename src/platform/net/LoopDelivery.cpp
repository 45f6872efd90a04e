#include "platform/net/LoopDelivery.h"

#include <utility>

namespace platform::net {

LoopDelivery::LoopDelivery(RunLoop& loop, InFlightCount::Hold inFlight, std::function<void(Response)> onComplete,
                           std::function<void(Error)> onFailure)
    : loop_(loop), onComplete_(std::move(onComplete)), onFailure_(std::move(onFailure)), inFlight_(std::move(inFlight)) {}

bool LoopDelivery::isCancelled() {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void LoopDelivery::cancel() {
    std::function<void(Response)> onComplete;
    std::function<void(Error)> onFailure;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        onComplete = std::exchange(onComplete_, nullptr);
        onFailure = std::exchange(onFailure_, nullptr);
        inFlight_.reset();
    }
    // Destroyed here, outside the lock: they may hold the request that is cancelling.
}

void LoopDelivery::deliver(Outcome outcome) {
    std::function<void(Response)> onComplete;
    std::function<void(Error)> onFailure;
    InFlightCount::Hold inFlight;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        onComplete = std::exchange(onComplete_, nullptr);
        onFailure = std::exchange(onFailure_, nullptr);
        inFlight = std::move(inFlight_);
    }
    const auto* error = std::get_if<Error>(&outcome);
    if (error && error->kind == FailureKind::Cancelled) {
        // Only the transport's shutdown gets here; it runs on the loop's thread.
        return;
    }
    // Still counted until the callback has run: one waiting for the loop's posts while requests
    // are in flight then always finds either the post or no request.
    loop_.post([self = shared_from_this(), onComplete = std::move(onComplete), onFailure = std::move(onFailure),
                outcome = std::move(outcome), inFlight = std::move(inFlight)]() mutable {
        if (!self->isCancelled()) {
            if (auto* response = std::get_if<Response>(&outcome)) {
                if (onComplete) onComplete(std::move(*response));
            } else if (onFailure) {
                onFailure(std::get<Error>(std::move(outcome)));
            }
        }
        inFlight.reset();
    });
}

}  // namespace platform::net
