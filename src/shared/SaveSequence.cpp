#include "shared/SaveSequence.h"

#include <algorithm>
#include <utility>

namespace tracker {

namespace {

// The sequences with a save on its way, held weakly: what keeps a sequence alive is its save on
// its way, never this list.
std::vector<std::weak_ptr<SaveSequence>>& busySequences() {
    static std::vector<std::weak_ptr<SaveSequence>> busy;
    return busy;
}

}  // namespace

void SaveSequence::submit(const std::string& kind, std::string description, Send send) {
    std::erase_if(waiting_, [&](const Waiting& waiting) { return waiting.save.kind == kind; });
    waiting_.push_back({{kind, std::move(description)}, std::move(send)});
    if (!sending()) sendNext();
}

void SaveSequence::sendNext() {
    auto& busy = busySequences();
    // Gone or idle ones leave the list here, so that it stays as short as the saves under way.
    std::erase_if(busy, [this](const std::weak_ptr<SaveSequence>& entry) {
        auto sequence = entry.lock();
        return !sequence || sequence.get() == this || !sequence->sending();
    });
    onItsWay_.reset();
    if (waiting_.empty()) return;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    onItsWay_ = std::move(next.save);
    busy.push_back(weak_from_this());
    auto ended = std::make_shared<bool>(false);
    next.send([self = shared_from_this(), ended] {
        if (*ended) return;
        *ended = true;
        self->sendNext();
    });
}

std::vector<SaveSequence::Unanswered> SaveSequence::unanswered() {
    std::vector<Unanswered> all;
    for (const auto& entry : busySequences()) {
        if (auto sequence = entry.lock()) sequence->listUnanswered(all);
    }
    return all;
}

void SaveSequence::listUnanswered(std::vector<Unanswered>& into) const {
    if (!onItsWay_) return;
    const bool replaced = std::ranges::any_of(waiting_, [&](const Waiting& w) { return w.save.kind == onItsWay_->kind; });
    into.push_back({onItsWay_->description, true, replaced});
    for (const auto& waiting : waiting_) into.push_back({waiting.save.description, false, false});
}

}  // namespace tracker
