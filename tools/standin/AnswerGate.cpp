#include "standin/AnswerGate.h"

namespace tracker::standin {

bool AnswerGate::holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void AnswerGate::release() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    released_.notify_all();
}

void AnswerGate::pass() {
    std::unique_lock lock(mutex_);
    holding_ = true;
    released_.wait(lock, [this] { return open_; });
    holding_ = false;
}

}  // namespace tracker::standin
