#include "shell/TerminalSignals.h"

#include <pthread.h>

#include <cerrno>

#include "platform/core/RunLoop.h"
#include "shell/LineEditor.h"
#include "shell/TerminalMode.h"

namespace tracker::shell {

namespace {

// The signal's own action (a stop, or the end with a core), the terminal as found first; a stop's
// handler goes on once the job does.
extern "C" void actAsFound(int signal) {
    const int savedErrno = errno;
    TerminalMode::restoreFound();
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction ours = {};
    sigaction(signal, &byDefault, &ours);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
    raise(signal);
    sigaction(signal, &ours, nullptr);
    errno = savedErrno;
}

}  // namespace

TerminalSignals::TerminalSignals(platform::RunLoop& loop, LineEditor& editor)
    : editor_(std::make_shared<LineEditor*>(&editor)),
      watcher_({SIGWINCH, SIGCONT}, [&loop, weakEditor = std::weak_ptr<LineEditor*>(editor_)](int signal) {
          // At once, not at the loop's turn: keys typed meanwhile are not echoed by the terminal.
          // A terminal gone has no line to draw.
          if (signal == SIGCONT && !TerminalMode::restoreEditing()) return;
          loop.post([weakEditor, signal] {
              const auto editor = weakEditor.lock();
              if (!editor) return;
              if (signal == SIGWINCH) {
                  (*editor)->fitWindow();
              } else {
                  (*editor)->redraw();
              }
          });
      }) {
    struct sigaction action = {};
    action.sa_handler = actAsFound;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, &previousStop_);
    sigaction(SIGQUIT, &action, &previousQuit_);
}

TerminalSignals::~TerminalSignals() {
    sigaction(SIGTSTP, &previousStop_, nullptr);
    sigaction(SIGQUIT, &previousQuit_, nullptr);
}

}  // namespace tracker::shell
