#pragma once

#include <cstdint>

namespace platform {

// Numbers the requests a screen sends for one record or list. Answers arrive in any order and an
// older one must never undo a newer one. Where each request asks for the same thing again (a
// repeated read), an answer is taken where it is newer than every answer taken before, also while
// later requests are still out (`take`). Where a later request asks for something else (another
// period, another order), only the newest request's answer counts (`isLatest`).
class NewerAnswers {
public:
    // Later requests get higher tickets.
    using Ticket = std::uint64_t;

    Ticket next() { return ++asked_; }
    // True where no request asked after `ticket` has been taken; its answer is then the newest taken.
    bool take(Ticket ticket) {
        if (ticket <= taken_) return false;
        taken_ = ticket;
        return true;
    }
    // True where no request was asked after `ticket`.
    bool isLatest(Ticket ticket) const { return ticket == asked_; }

private:
    Ticket asked_ = 0;
    Ticket taken_ = 0;
};

}  // namespace platform
