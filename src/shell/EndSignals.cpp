#include "shell/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tracker::shell {

namespace {

// Where the handler tells the watcher; a signal handler can only write.
volatile std::sig_atomic_t signalPipe = -1;

constexpr char kSignalled = 1;
constexpr char kStop = 0;

extern "C" void tellWatcher(int) {
    const int savedErrno = errno;
    [[maybe_unused]] const auto written = write(signalPipe, &kSignalled, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (pipe2(pipe_, O_CLOEXEC) != 0) return;
    // A handler never blocks: when the pipe is full, the watcher has signals enough to tell.
    fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
    signalPipe = pipe_[1];
    watcher_ = std::thread([this] {
        char byte = kStop;
        for (;;) {
            const auto got = read(pipe_[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == kStop) return;
            onSignal_();
        }
    });
    struct sigaction action = {};
    action.sa_handler = tellWatcher;
    sigemptyset(&action.sa_mask);
    // Reads under way go on: the watcher, not an interrupted call, tells of the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGHUP, &action, &previousHup_);
}

EndSignals::~EndSignals() {
    if (!watcher_.joinable()) return;
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
    [[maybe_unused]] const auto written = write(pipe_[1], &kStop, 1);
    watcher_.join();
    signalPipe = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace tracker::shell
