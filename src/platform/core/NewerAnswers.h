#pragma once

#include <cstdint>

namespace platform {

// Numbers the requests a screen repeats for one record. Answers arrive in any order: an answer is
// taken where it is newer than every answer taken before, also while later requests are still
// out; an older one arriving after a newer one is dropped.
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

private:
    Ticket asked_ = 0;
    Ticket taken_ = 0;
};

}  // namespace platform
