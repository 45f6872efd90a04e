/*
 * Counts end requests atomically from any thread, then on the main loop waits for the ledger's
 * pending changes and reports those the service may not hold. request() and hangUp() stop the loop
 * and post an empty task so a waiting run wakes. finish() polls the ledger through the injected
 * wait, in steps of at most kLook, until nothing is pending, a second request arrives, or bound of
 * loop time passes; it returns 0 only when nothing is pending or unheld.
 */
#include "shell/ProgramEnd.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/core/RunLoop.h"
#include "service/ledger/ChangeLedger.h"
#include "shell/VisibleText.h"

namespace tracker::shell {

namespace {

// How long the wait lets the loop run before it looks again; answers and a second request end it sooner.
constexpr auto kLook = std::chrono::milliseconds(50);

std::string plural(std::size_t count, const char* one) {
    // Appends "s" unless the count is 1: "0 changes", "1 change", "2 changes".
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

const char* why(Change::Outcome outcome) {
    switch (outcome) {
        case Change::Outcome::refused: return " (refused)";
        case Change::Outcome::lost: return " (not sent or lost)";
        case Change::Outcome::overwritable: return " (taken, but an earlier save left without answer may land after it)";
        case Change::Outcome::taken:
        case Change::Outcome::unanswered: break;
    }
    // taken and unanswered fall through to the no-answer note.
    return " (no answer)";
}

}  // namespace

ProgramEnd::ProgramEnd(platform::RunLoop& loop, std::ostream& out, platform::Duration bound,
                       std::function<void(platform::Duration)> wait)
    : loop_(loop), out_(out), bound_(bound), wait_(std::move(wait)) {}

void ProgramEnd::request() {
    ++requests_;
    wake();
}

void ProgramEnd::hangUp() {
    // exchange lets only the first hang-up count, however many arrive.
    if (!hungUp_.exchange(true)) request();
}

void ProgramEnd::wake() {
    loop_.stop();
    // Wakes a wait for answers.
    loop_.post([] {});
}

std::function<void(platform::Duration)> ProgramEnd::cutShort(std::function<void(platform::Duration)> wait) const {
    return [this, wait = std::move(wait)](platform::Duration step) {
        // Each step checks anew: once the end is requested, later steps do nothing.
        if (!requested()) wait(step);
    };
}

void ProgramEnd::refuseCommand() {
    out_ << "ending: no more commands; quit again, or Ctrl-C, to end at once\n" << std::flush;
}

int ProgramEnd::statusAtOnce() { return ChangeLedger::anyInDoubt() ? 1 : 0; }

int ProgramEnd::finish() {
    // Runs what is already posted so that the ledger reflects it before it is read.
    loop_.runUntilIdle();
    auto pending = ChangeLedger::pending();
    const bool waits = !pending.empty();
    if (waits) {
        out_ << "ending: waiting for the answers of " << plural(pending.size(), "change")
             << " (quit again, or Ctrl-C, to end at once):\n";
        for (const auto& change : pending) {
            out_ << "  " << visibleText(change.description)
                 << (change.onItsWay ? " (on its way)" : " (waiting its turn)") << '\n';
        }
        out_.flush();
    }
    const auto until = loop_.now() + bound_;
    while (!pending.empty() && !atOnce() && loop_.now() < until) {
        // The step is capped at the time left: with 30 ms before until, wait_ gets 30 ms rather
        // than kLook.
        wait_(std::min<platform::Duration>(kLook, until - loop_.now()));
        loop_.runUntilIdle();
        pending = ChangeLedger::pending();
    }
    const auto unheld = ChangeLedger::unheld();
    if (pending.empty() && unheld.empty()) {
        if (waits) out_ << "ending: the service took every change\n" << std::flush;
        return 0;
    }
    // The heading gives the cause: nothing pending means only unheld changes remain; atOnce means
    // a second request cut the wait; otherwise the bound ran out.
    out_ << (pending.empty() ? "ending" : atOnce() ? "ending at once" : "ending: no answer in time")
         << "; the service may not hold:\n";
    for (const auto& change : unheld) out_ << "  " << visibleText(change.description) << why(change.outcome) << '\n';
    for (const auto& change : pending) {
        // Changes marked replaced are left out of the list.
        if (!change.replaced) out_ << "  " << visibleText(change.description) << '\n';
    }
    out_.flush();
    return 1;
}

}  // namespace tracker::shell
