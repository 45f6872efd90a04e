/*
 * Parks one callback under the mutex until release() runs it. A release that comes first sets
 * open_, so pass() then runs the callback at once. The callback runs outside the lock, on
 * whichever thread releases or passes. waitHolding sleeps on came_, which pass() notifies.
 */
#include "standin/AnswerGate.h"

#include <utility>

namespace tracker::standin {

bool AnswerGate::holding() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(waiting_);
}

bool AnswerGate::waitHolding(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return came_.wait_for(lock, bound, [this] { return static_cast<bool>(waiting_); });
}

void AnswerGate::release() {
    std::function<void()> go;
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        // The exchange empties waiting_, so a second release runs nothing again.
        go = std::exchange(waiting_, nullptr);
    }
    if (go) go();
}

void AnswerGate::pass(std::function<void()> go) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            waiting_ = std::move(go);
            came_.notify_all();
            return;
        }
    }
    go();
}

}  // namespace tracker::standin
