#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/RunLoop.h"
#include "platform/net/Http.h"
#include "platform/net/InFlightCount.h"

namespace platform::net {

// Hands the outcome of one transfer to its callbacks on a run loop: at most once, never after
// cancel(). The callbacks are only ever destroyed on the loop's thread (they may hold screens).
// The request stays counted in flight until a callback has run, or the callbacks are dropped.
class LoopDelivery : public std::enable_shared_from_this<LoopDelivery> {
public:
    LoopDelivery(RunLoop& loop, InFlightCount::Hold inFlight, std::function<void(Response)> onComplete,
                 std::function<void(Error)> onFailure);

    // Any thread. A Cancelled outcome only drops the callbacks.
    void deliver(Outcome outcome);
    void cancel();

private:
    bool isCancelled();

    RunLoop& loop_;
    std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void(Response)> onComplete_;
    std::function<void(Error)> onFailure_;
    InFlightCount::Hold inFlight_;
};

}  // namespace platform::net
