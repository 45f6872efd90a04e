#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace tracker::shell {

// SIGINT, SIGTERM and SIGHUP (the terminal closed), while this lives, end the program the way quit does: each one calls
// `onSignal` on a thread of its own (a signal handler may do next to nothing), and the default
// actions come back when this goes. One at a time in the process.
class EndSignals {
public:
    explicit EndSignals(std::function<void()> onSignal);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    std::function<void()> onSignal_;
    int pipe_[2] = {-1, -1};
    struct sigaction previousInt_ = {};
    struct sigaction previousTerm_ = {};
    struct sigaction previousHup_ = {};
    std::thread watcher_;
};

}  // namespace tracker::shell
