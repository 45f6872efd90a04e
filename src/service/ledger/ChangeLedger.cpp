#include "service/ledger/ChangeLedger.h"

#include <algorithm>

namespace tracker {

namespace {

struct Ledger {
    // Held weakly: what holds a change is whatever carries it on.
    std::vector<std::weak_ptr<Change>> open;
    std::vector<std::pair<std::string, ChangeLedger::Unheld>> unheld;  // by subject
    std::shared_ptr<Change> current;
};

// Never destroyed: a change held by a static object may end after every static is gone.
Ledger& ledger() {
    static auto* theLedger = new Ledger;
    return *theLedger;
}

}  // namespace

std::shared_ptr<Change> ChangeLedger::open(std::string subject, std::string description) {
    auto& all = ledger();
    std::erase_if(all.open, [](const std::weak_ptr<Change>& change) { return change.expired(); });
    for (const auto& entry : all.open) {
        if (auto change = entry.lock(); change && change->subject() == subject) change->replace();
    }
    std::erase_if(all.unheld, [&](const auto& entry) { return entry.first == subject; });
    auto change = std::make_shared<Change>(std::move(subject), std::move(description));
    all.open.push_back(change);
    return change;
}

std::shared_ptr<Change> ChangeLedger::current() { return ledger().current; }

void ChangeLedger::answerRefused() {
    if (auto change = current()) change->refuseAnswered();
}

std::shared_ptr<Change> ChangeLedger::currentOr(std::string subject, std::string description) {
    if (auto change = current()) return change;
    return open(std::move(subject), std::move(description));
}

void ChangeLedger::within(std::shared_ptr<Change> change, const std::function<void()>& work) {
    auto outer = std::exchange(ledger().current, std::move(change));
    work();
    ledger().current = std::move(outer);
}

std::vector<ChangeLedger::Pending> ChangeLedger::pending() {
    std::vector<Pending> changes;
    for (const auto& entry : ledger().open) {
        if (auto change = entry.lock()) changes.push_back({change->description(), change->started(), change->replaced()});
    }
    return changes;
}

std::vector<ChangeLedger::Unheld> ChangeLedger::unheld() {
    std::vector<Unheld> changes;
    for (const auto& [subject, change] : ledger().unheld) changes.push_back(change);
    return changes;
}

void ChangeLedger::settled(const Change& change) {
    const auto outcome = change.outcome();
    if (change.replaced() || outcome == Change::Outcome::taken) return;
    ledger().unheld.emplace_back(change.subject(), Unheld{change.description(), outcome});
}

void ChangeLedger::reset() { ledger() = Ledger{}; }

}  // namespace tracker
