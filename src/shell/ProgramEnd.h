#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>

#include "platform/core/Clock.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

// The program's end, which quit, the end of the input, SIGINT and SIGTERM ask for. The saves the
// user made are not dropped with the program: those that wait go out in their turn, and the end
// waits for the answers of all of them, up to `bound` (the transport's request deadline, by which
// it has given up on any request), saying what it waits for. Asked again meanwhile, it ends at
// once and names each choice the service may not hold.
class ProgramEnd {
public:
    ProgramEnd(platform::RunLoop& loop, std::ostream& out, platform::Duration bound);

    // Any thread: asks for the end, or, asked already, for the end at once. The loop's run (a
    // terminal's, a script's wait) stops.
    void request();
    bool requested() const { return requests_ > 0; }
    // A command's wait that lets the loop run no longer once the end is asked for.
    std::function<void(platform::Duration)> cutShort(std::function<void(platform::Duration)> wait) const;

    // Main loop: says that a command typed while the end waits is not run.
    void refuseCommand();
    // Main loop: waits as above; the program's exit status: 0 when every save was answered, 1
    // when the service may not hold some.
    int finish();

private:
    platform::RunLoop& loop_;
    std::ostream& out_;
    platform::Duration bound_;
    std::atomic<int> requests_ = 0;
};

}  // namespace tracker::shell
