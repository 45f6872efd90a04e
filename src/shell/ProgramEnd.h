#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>

#include "platform/core/Clock.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

// The program's end, which quit, the end of the input, SIGINT, SIGTERM and SIGHUP ask for. The
// changes the user made are not dropped with the program: saves that wait go out in their turn,
// and the end waits for every change of the ledger still open, up to `bound` of the loop's time
// (the transport's request deadline, by which it has given up on any request), saying what it
// waits for. Then it names each change the service may not hold: refused, lost, or unanswered.
// Asked again meanwhile, it ends at once.
class ProgramEnd {
public:
    // `wait` lets the loop run for a while (the shell's wait: real time, or a manual clock's).
    ProgramEnd(platform::RunLoop& loop, std::ostream& out, platform::Duration bound,
               std::function<void(platform::Duration)> wait);

    // Any thread: asks for the end, or, asked already, for the end at once. The loop's run (a
    // terminal's, a script's wait) stops.
    void request();
    // Any thread: the terminal hung up, a request as above. It is one request however many ways and
    // times it arrives: SIGHUP, the end of the terminal's input, the SIGHUP a shell passes on.
    void hangUp();
    bool requested() const { return requests_ > 0; }
    bool atOnce() const { return requests_ > 1; }
    // A command's wait that lets the loop run no longer once the end is asked for.
    std::function<void(platform::Duration)> cutShort(std::function<void(platform::Duration)> wait) const;

    // Main loop: says that a command typed while the end waits is not run.
    void refuseCommand();
    // Main loop: waits as above; the program's exit status: 0 when the service took every change,
    // 1 when it may not hold some.
    int finish();
    // Any thread: the status an end at once would give now.
    static int statusAtOnce();

private:
    // The loop's run and its wait for answers stop.
    void wake();

    platform::RunLoop& loop_;
    std::ostream& out_;
    platform::Duration bound_;
    std::function<void(platform::Duration)> wait_;
    std::atomic<int> requests_ = 0;
    std::atomic<bool> hungUp_ = false;
};

}  // namespace tracker::shell
