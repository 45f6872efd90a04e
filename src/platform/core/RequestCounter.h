#pragma once

#include <cstdint>

namespace platform {

// Numbers the requests a screen sends for one list or record. Answers arrive in any order: only
// the answer to the newest request is used, an older one arriving later is dropped.
class RequestCounter {
public:
    // Later requests get higher tickets.
    using Ticket = std::uint64_t;

    // Numbers a new request; every earlier ticket stops being the latest.
    Ticket next() { return ++latest_; }
    bool isLatest(Ticket ticket) const { return ticket == latest_; }
    // The ticket of the newest request so far (0 before any).
    Ticket latest() const { return latest_; }

private:
    Ticket latest_ = 0;
};

}  // namespace platform
