#include "shared/SaveSequence.h"

#include <utility>

namespace tracker {

void SaveSequence::submit(const std::string& kind, Send send) {
    std::erase_if(waiting_, [&](const Waiting& waiting) { return waiting.kind == kind; });
    waiting_.push_back({kind, std::move(send)});
    if (!sending_) sendNext();
}

void SaveSequence::sendNext() {
    if (waiting_.empty()) return;
    Send send = std::move(waiting_.front().send);
    waiting_.pop_front();
    sending_ = true;
    auto ended = std::make_shared<bool>(false);
    send([self = shared_from_this(), ended] {
        if (*ended) return;
        *ended = true;
        self->sending_ = false;
        self->sendNext();
    });
}

}  // namespace tracker
