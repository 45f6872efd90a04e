#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tracker::standin {

// Holds one call of the stand-in service until it is released, so that a test puts answers in
// the order it wants without waiting on time. Any thread.
class AnswerGate {
public:
    // Whether the call has come and waits at the gate.
    bool holding() const;
    // Waits at most `bound` for the call to come to the gate; whether it holds it.
    bool waitHolding(std::chrono::milliseconds bound) const;
    // Lets the call go; a gate released before its call comes lets it straight through.
    void release();
    // The call's side: `go` runs once the gate is released, at once when it already is.
    void pass(std::function<void()> go);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable came_;
    std::function<void()> waiting_;
    bool open_ = false;
};

}  // namespace tracker::standin
