#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/net/Http.h"
#include "service/ledger/Change.h"
#include "service/ledger/WriteMethods.h"

namespace tracker {

// A request as the two routes send it. A write is enrolled in the current change (else in one of
// its own) as it goes out, holds it until its answer has run within it, and tells it its outcome,
// so that what follows a write (a store after its command, a second try) belongs to the change. A
// read holds no change: it runs its answer within the change it was sent in while something else
// holds that change (whatever waits for the read: a save deciding add or update, a poll), and
// outside any change once nothing does, so that a reload after a taken save does not keep the save
// open. Copies share the one request.
class LedgerWrite {
public:
    LedgerWrite(std::string_view method, const WriteMethods::Params& params);

    // Tells the change a write's outcome, then runs `then` within the change.
    void answered(Change::Outcome outcome, const std::function<void()>& then) const;
    // As `answered`, for a request that failed with `error`: one that may have reached the service
    // (no answer in time, the connection closed under it) is given up, else lost.
    void failed(const platform::net::Error& error, const std::function<void()>& then) const;

private:
    // A write's change.
    std::shared_ptr<Change> change_;
    // A read's.
    std::weak_ptr<Change> sentWithin_;
    // The write's number in the change.
    std::size_t write_ = 0;
};

}  // namespace tracker
