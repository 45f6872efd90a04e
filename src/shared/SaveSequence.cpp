#include "shared/SaveSequence.h"

#include <utility>

#include "service/ledger/ChangeLedger.h"

namespace tracker {

SaveSequence::SaveSequence(std::string subject, std::weak_ptr<const void> keeps, std::string device)
    : subject_(std::move(subject)), keeps_(std::move(keeps)), device_(std::move(device)) {}

void SaveSequence::submit(const std::string& kind, std::string description, Send send) {
    // A store that follows a command belongs to the command's change; a save of its own is one.
    auto change = ChangeLedger::currentOr(subject_ + " " + kind, std::move(description));
    change->ofDevice(device_);
    std::erase_if(waiting_, [&](const Waiting& waiting) { return waiting.kind == kind; });
    waiting_.push_back({kind, std::move(change), std::move(send)});
    if (!sending()) sendNext();
}

void SaveSequence::whenIdle(std::function<void()> then) {
    if (!sending()) {
        then();
        return;
    }
    idle_.push_back(std::move(then));
}

void SaveSequence::sendNext() {
    sending_ = false;
    if (waiting_.empty()) {
        for (const auto& then : std::exchange(idle_, {})) then();
        return;
    }
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    sending_ = true;
    next.change->start();
    // The save's change lives until its end comes (or the save is dropped unanswered).
    auto onItsWay = std::make_shared<std::shared_ptr<Change>>(next.change);
    ChangeLedger::within(next.change, [&] {
        next.send([self = shared_from_this(), keeps = keeps_.lock(), onItsWay] {
            if (!*onItsWay) return;
            onItsWay->reset();
            self->sendNext();
        });
    });
}

}  // namespace tracker
