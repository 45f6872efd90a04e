/*
 * Keeps one process-wide record of the user's changes. open() creates each change and holds it
 * only weakly. within() sets the current change that currentOr(), answerRefused() and
 * answerDoneAlready() act on. settled() files each ending change's outcome by subject and, unless
 * the change was taken or replaced, keeps it as unheld. Given-up writes and device names are kept
 * beside them, and the atomic inDoubt mirrors the record so anyInDoubt() can be read off the main
 * loop.
 */
#include "service/ledger/ChangeLedger.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

namespace tracker {

namespace {

struct Ledger {
    // Held weakly: what holds a change is whatever carries it on.
    std::vector<std::weak_ptr<Change>> open;
    // A copy of an ended change, whose Change is gone by then: the subject lets a later open() of
    // that subject drop it, and the device lets unheld() rename it.
    struct Ended {
        std::string subject;
        std::string device;
        std::string account;
        ChangeLedger::Unheld change;
    };
    std::vector<Ended> unheld;
    // The outcome of the last change of each subject that ended having sent a write.
    std::map<std::string, Change::Outcome, std::less<>> lastTries;
    // Set only by within(); null outside any change.
    std::shared_ptr<Change> current;
    std::string account;
    // The names the service holds devices by, by serial number.
    std::map<std::string, std::string, std::less<>> deviceNames;
    // The accounts that made changes.
    std::set<std::string, std::less<>> accounts;
    // The writes given up unanswered, by their change's subject: method and parameters.
    std::map<std::string, std::vector<std::pair<std::string, WriteMethods::Params>>, std::less<>> givenUp;
};

// Never destroyed: a change held by a static object may end after every static is gone.
Ledger& ledger() {
    static auto* theLedger = new Ledger;
    return *theLedger;
}

// Whether a change is open or ended not held, for other threads; the main loop keeps it.
std::atomic<bool> inDoubt = false;

// A change whose last holder has let go is expired here, so once it has settled it counts only if
// it was kept in unheld.
void updateDoubt() {
    const auto& all = ledger();
    inDoubt = !all.unheld.empty() ||
              std::any_of(all.open.begin(), all.open.end(), [](const auto& change) { return !change.expired(); });
}

// The change as the end names it: with its account, where more than one account made changes.
std::string named(const std::string& description, const std::string& account) {
    // Example: with accounts {a, b} recorded, account "a" and "小电驴: sleep" give "[a] 小电驴: sleep";
    // with one account recorded, or none on the change, the description is unchanged.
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
    // The newer choice supersedes ended changes of the subject, so they are no longer named as
    // unheld.
    std::erase_if(all.unheld, [&](const Ledger::Ended& ended) { return ended.subject == subject; });
    auto change = std::make_shared<Change>(std::move(subject), std::move(description), all.account);
    if (!all.account.empty()) all.accounts.insert(all.account);
    all.open.push_back(change);
    inDoubt = true;
    return change;
}

std::shared_ptr<Change> ChangeLedger::current() { return ledger().current; }

void ChangeLedger::answerRefused() {
    if (auto change = current()) change->answeredAs(Change::Outcome::refused);
}

// Another started open change of the subject gives unanswered, since it may yet do the write.
// Otherwise the subject's last ended try counts, with lost turned into refused because a lost try
// never reached the service, and no try at all gives refused. E.g. if the last try ended
// unanswered, this answer counts as unanswered.
void ChangeLedger::answerDoneAlready() {
    auto change = current();
    if (!change) return;
    using enum Change::Outcome;
    const bool earlierOut = std::ranges::any_of(ledger().open, [&](const std::weak_ptr<Change>& entry) {
        const auto earlier = entry.lock();
        return earlier && earlier != change && earlier->subject() == change->subject() && earlier->started();
    });
    const auto ended = ledger().lastTries.find(change->subject());
    const auto earlier = earlierOut ? unanswered : ended == ledger().lastTries.end() ? refused : ended->second;
    change->answeredAs(earlier == lost ? refused : earlier);
}

std::shared_ptr<Change> ChangeLedger::currentOr(std::string subject, std::string description) {
    if (auto change = current()) return change;
    return open(std::move(subject), std::move(description));
}

// Calls nest: the outer current comes back once work returns, and a null change runs work outside
// any change.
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
        // Names are applied here, not at settle time, so a device renamed after the change ended
        // shows its current name.
        changes.push_back({named(namedNow(ended.change.description, ended.device), ended.account), ended.change.outcome});
    }
    return changes;
}

void ChangeLedger::settled(const Change& change) {
    const auto outcome = change.outcome();
    // Only a started change records its subject's last try; any outcome other than taken,
    // overwritable included, is kept as unheld unless a newer change replaced it.
    if (change.started()) ledger().lastTries[change.subject()] = outcome;
    if (!change.replaced() && outcome != Change::Outcome::taken) {
        ledger().unheld.push_back({change.subject(), change.device(), change.account(), {change.told(), outcome}});
    }
    updateDoubt();
}

bool ChangeLedger::anyInDoubt() { return inDoubt; }

void ChangeLedger::givenUp(const Change& change, const std::string& method, const WriteMethods::Params& params) {
    auto& writes = ledger().givenUp[change.subject()];
    if (std::ranges::find(writes, std::pair(method, params)) == writes.end()) writes.emplace_back(method, params);
    // A later change of the subject may have gone out already: the earlier ones are replaced.
    for (const auto& entry : ledger().open) {
        auto later = entry.lock();
        // Every other open change of the subject is checked, whatever its age; replaced ones are
        // skipped.
        if (later && later.get() != &change && later->subject() == change.subject() && !later->replaced() &&
            later->sentOtherwise(method, params)) {
            later->followGivenUp();
        }
    }
}

bool ChangeLedger::givenUpOtherwise(const std::string& subject, const std::string& method,
                                    const WriteMethods::Params& params) {
    const auto found = ledger().givenUp.find(subject);
    if (found == ledger().givenUp.end()) return false;
    // Parameters compare as whole ordered lists: a given-up commZD with other values, or with the
    // same values in another order, counts as otherwise; identical lists do not.
    return std::ranges::any_of(found->second, [&](const auto& write) {
        return write.first == method && write.second != params;
    });
}

void ChangeLedger::deviceHeldAs(const std::string& sn, std::string name) {
    ledger().deviceNames[sn] = std::move(name);
}

void ChangeLedger::deviceForgotten(const std::string& sn) {
    auto& all = ledger();
    const bool named =
        std::ranges::any_of(all.open, [&](const auto& entry) {
            const auto change = entry.lock();
            return change && change->device() == sn;
        }) ||
        std::ranges::any_of(all.unheld, [&](const Ledger::Ended& ended) { return ended.device == sn; });
    // The name stays while any open or unheld change names the device, so unheld() can still
    // rename it.
    if (!named) all.deviceNames.erase(sn);
}

std::string ChangeLedger::namedNow(const std::string& description, const std::string& sn) {
    const auto held = ledger().deviceNames.find(sn);
    const auto nameEnds = description.find(": ");
    // Example: "868120001000003: device transfer" with the device held as "宝马X5" gives "宝马X5:
    // device transfer"; everything before the first ": " is replaced.
    if (sn.empty() || held == ledger().deviceNames.end() || nameEnds == std::string::npos) return description;
    return held->second + description.substr(nameEnds);
}

void ChangeLedger::reset() {
    ledger() = Ledger{};
    inDoubt = false;
}

}  // namespace tracker
