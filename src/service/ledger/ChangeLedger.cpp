#include "service/ledger/ChangeLedger.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace tracker {

namespace {

struct Ledger {
    // Held weakly: what holds a change is whatever carries it on.
    std::vector<std::weak_ptr<Change>> open;
    struct Ended {
        std::string subject;
        std::string account;
        ChangeLedger::Unheld change;
    };
    std::vector<Ended> unheld;
    std::shared_ptr<Change> current;
    std::string account;
    // The accounts that made changes.
    std::set<std::string, std::less<>> accounts;
    // The save sequences with a save given up unanswered.
    std::set<std::string, std::less<>> givenUp;
};

// Never destroyed: a change held by a static object may end after every static is gone.
Ledger& ledger() {
    static auto* theLedger = new Ledger;
    return *theLedger;
}

// Whether a change is open or ended not held, for other threads; the main loop keeps it.
std::atomic<bool> inDoubt = false;

void updateDoubt() {
    const auto& all = ledger();
    inDoubt = !all.unheld.empty() ||
              std::any_of(all.open.begin(), all.open.end(), [](const auto& change) { return !change.expired(); });
}

// The change as the end names it: with its account, where more than one account made changes.
std::string named(const std::string& description, const std::string& account) {
    if (ledger().accounts.size() < 2 || account.empty()) return description;
    return "[" + account + "] " + description;
}

}  // namespace

void ChangeLedger::signedIn(std::string account) { ledger().account = std::move(account); }

std::shared_ptr<Change> ChangeLedger::open(std::string subject, std::string description) {
    auto& all = ledger();
    std::erase_if(all.open, [](const std::weak_ptr<Change>& change) { return change.expired(); });
    for (const auto& entry : all.open) {
        if (auto change = entry.lock(); change && change->subject() == subject) change->replace();
    }
    std::erase_if(all.unheld, [&](const Ledger::Ended& ended) { return ended.subject == subject; });
    auto change = std::make_shared<Change>(std::move(subject), std::move(description), all.account);
    if (!all.account.empty()) all.accounts.insert(all.account);
    all.open.push_back(change);
    inDoubt = true;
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
        if (auto change = entry.lock()) {
            changes.push_back({named(change->description(), change->account()), change->started(), change->replaced()});
        }
    }
    return changes;
}

std::vector<ChangeLedger::Unheld> ChangeLedger::unheld() {
    std::vector<Unheld> changes;
    for (const auto& ended : ledger().unheld) {
        changes.push_back({named(ended.change.description, ended.account), ended.change.outcome});
    }
    return changes;
}

void ChangeLedger::settled(const Change& change) {
    const auto outcome = change.outcome();
    if (!change.replaced() && outcome != Change::Outcome::taken) {
        ledger().unheld.push_back({change.subject(), change.account(), {change.told(), outcome}});
    }
    updateDoubt();
}

bool ChangeLedger::anyInDoubt() { return inDoubt; }

void ChangeLedger::givenUpIn(const std::string& sequence) { ledger().givenUp.insert(sequence); }

bool ChangeLedger::anyGivenUpIn(const std::string& sequence) { return ledger().givenUp.contains(sequence); }

void ChangeLedger::reset() {
    ledger() = Ledger{};
    inDoubt = false;
}

}  // namespace tracker
