#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace platform::net {

// How many requests of a transport are in flight: started, and their callbacks not yet run on
// the main loop (or dropped). A request counts from hold() until its hold goes. Copies share one
// count. Any thread.
class InFlightCount {
public:
    using Hold = std::shared_ptr<const void>;

    Hold hold();
    std::size_t value() const { return count_->load(); }

private:
    // Shared with the holds, which may outlive the transport that counts them.
    std::shared_ptr<std::atomic<std::size_t>> count_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace platform::net
