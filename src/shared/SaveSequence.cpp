#include "shared/SaveSequence.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tracker {

std::shared_ptr<SaveSequence> SaveSequence::of(const std::string& key) {
    static std::map<std::string, std::weak_ptr<SaveSequence>, std::less<>> sequences;
    std::erase_if(sequences, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = sequences[key];
    auto sequence = slot.lock();
    if (!sequence) {
        sequence = std::make_shared<SaveSequence>();
        slot = sequence;
    }
    return sequence;
}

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
