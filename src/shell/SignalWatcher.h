#pragma once

#include <csignal>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace tracker::shell {

// While this lives, each of `signals` calls `onSignal` with its number on a thread of its own (a
// signal handler may do next to nothing), and the signals' earlier actions come back when this
// goes. A signal is watched by one watcher at a time.
class SignalWatcher {
public:
    SignalWatcher(std::initializer_list<int> signals, std::function<void(int)> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    struct Watched {
        int signal;
        struct sigaction previous;
    };

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::vector<Watched> watched_;
    std::thread watcher_;
};

}  // namespace tracker::shell
