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
// its own) as it goes out, and told its outcome; any request sent within a change holds it until its
// answer has run within it, so that what follows a read or a write (the save a read decides, a
// store after its command, a second try) belongs to the change too. Copies share the one request.
class LedgerWrite {
public:
    LedgerWrite(std::string_view method, const WriteMethods::Params& params);

    // Tells the change a write's outcome, then runs `then` within the change.
    void answered(Change::Outcome outcome, const std::function<void()>& then) const;
    // As `answered`, for a request that failed with `error`: one that may have reached the service
    // (no answer in time, the connection closed under it) is given up, else lost.
    void failed(const platform::net::Error& error, const std::function<void()>& then) const;

private:
    std::shared_ptr<Change> change_;
    // The write's number in the change; none for a read.
    std::optional<std::size_t> write_;
};

}  // namespace tracker
