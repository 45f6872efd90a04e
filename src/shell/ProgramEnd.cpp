#include "shell/ProgramEnd.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <utility>

#include "platform/core/RunLoop.h"
#include "shared/SaveSequence.h"
#include "shell/VisibleText.h"

namespace tracker::shell {

namespace {

// How long the wait may go without looking at the timers on a real clock; answers wake it at once.
constexpr auto kLook = std::chrono::milliseconds(50);

std::string plural(std::size_t count, const char* one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

ProgramEnd::ProgramEnd(platform::RunLoop& loop, std::ostream& out, platform::Duration bound)
    : loop_(loop), out_(out), bound_(bound) {}

void ProgramEnd::request() {
    ++requests_;
    loop_.stop();
    // Wakes a wait for answers.
    loop_.post([] {});
}

std::function<void(platform::Duration)> ProgramEnd::cutShort(std::function<void(platform::Duration)> wait) const {
    return [this, wait = std::move(wait)](platform::Duration step) {
        if (!requested()) wait(step);
    };
}

void ProgramEnd::refuseCommand() {
    out_ << "ending: no more commands; quit again, or Ctrl-C, to end at once\n" << std::flush;
}

int ProgramEnd::finish() {
    loop_.runUntilIdle();
    auto unanswered = SaveSequence::unanswered();
    if (unanswered.empty()) return 0;
    out_ << "ending: waiting for the answers of " << plural(unanswered.size(), "save")
         << " (quit again, or Ctrl-C, to end at once):\n";
    for (const auto& save : unanswered) {
        out_ << "  " << visibleText(save.description) << (save.onItsWay ? " (on its way)" : " (waiting its turn)")
             << '\n';
    }
    out_.flush();

    const auto until = std::chrono::steady_clock::now() + bound_;
    while (!unanswered.empty() && requests_ < 2 && std::chrono::steady_clock::now() < until) {
        loop_.waitForPost(std::min(until, std::chrono::steady_clock::now() + kLook));
        loop_.runUntilIdle();
        unanswered = SaveSequence::unanswered();
    }
    if (unanswered.empty()) {
        out_ << "ending: every save was answered\n" << std::flush;
        return 0;
    }
    out_ << (requests_ < 2 ? "ending: no answer in time" : "ending at once") << "; the service may not hold:\n";
    for (const auto& save : unanswered) {
        if (!save.replaced) out_ << "  " << visibleText(save.description) << '\n';
    }
    out_.flush();
    return 1;
}

}  // namespace tracker::shell
