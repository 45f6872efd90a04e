#pragma once

#include <memory>
#include <utility>

namespace tracker {

// Rides in both callbacks a request hands to the transport. The transport lets go of them when
// one has run, when the request is cancelled, and when the transport itself ends with the request
// in flight: in that last case no callback runs, so the request hears of it here and lets go of
// its own callbacks and of itself, which may hold each other (a completion holding its request).
template <typename Owner>
class Unanswered {
public:
    explicit Unanswered(std::weak_ptr<Owner> owner) : owner_(std::move(owner)) {}
    ~Unanswered() {
        if (auto owner = owner_.lock()) owner->abandon();
    }
    Unanswered(const Unanswered&) = delete;
    Unanswered& operator=(const Unanswered&) = delete;

    std::shared_ptr<Owner> owner() const { return owner_.lock(); }
    // The owner has ended this run itself (a cancel): what the transport does with the callbacks
    // from now on, late as it may be, no longer concerns it.
    void disarm() { owner_.reset(); }

private:
    std::weak_ptr<Owner> owner_;
};

}  // namespace tracker
