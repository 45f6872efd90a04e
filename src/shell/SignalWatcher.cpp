#include "shell/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tracker::shell {

namespace {

// Where each signal's handler tells its watcher; a signal handler can only write.
volatile std::sig_atomic_t signalPipes[NSIG] = {};

// A signal's number fits a byte; none is 0.
constexpr char kStop = 0;

extern "C" void tellWatcher(int signal) {
    const int savedErrno = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const auto written = write(signalPipes[signal], &number, 1);
    errno = savedErrno;
}

}  // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signals, std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (pipe2(pipe_, O_CLOEXEC) != 0) return;
    // A handler never blocks: when the pipe is full, the watcher has signals enough to tell.
    fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
    watcher_ = std::thread([this] {
        char number = kStop;
        for (;;) {
            const auto got = read(pipe_[0], &number, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || number == kStop) return;
            onSignal_(number);
        }
    });
    struct sigaction action = {};
    action.sa_handler = tellWatcher;
    sigemptyset(&action.sa_mask);
    // Reads under way go on: the watcher, not an interrupted call, tells of the signal.
    action.sa_flags = SA_RESTART;
    for (const int signal : signals) {
        signalPipes[signal] = pipe_[1];
        watched_.push_back({signal, {}});
        sigaction(signal, &action, &watched_.back().previous);
    }
}

SignalWatcher::~SignalWatcher() {
    if (!watcher_.joinable()) return;
    for (const auto& watched : watched_) sigaction(watched.signal, &watched.previous, nullptr);
    [[maybe_unused]] const auto written = write(pipe_[1], &kStop, 1);
    watcher_.join();
    for (const auto& watched : watched_) signalPipes[watched.signal] = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace tracker::shell
