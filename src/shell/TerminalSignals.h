#pragma once

#include <csignal>
#include <memory>

#include "shell/SignalWatcher.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

class LineEditor;

// At a terminal, while this lives: a resized window (SIGWINCH) has the line drawn for its width; a
// stop (Ctrl-Z, SIGTSTP) and a quit (Ctrl-\, SIGQUIT) leave the terminal in the mode it was found
// in, and the job going on again (SIGCONT, fg) puts the editor's mode back and draws the line
// again. The line is drawn on the loop. One at a time in the process.
class TerminalSignals {
public:
    TerminalSignals(platform::RunLoop& loop, LineEditor& editor);
    // A post still on its way does nothing.
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

private:
    // The editor, for the loop's posts; none once this is gone.
    std::shared_ptr<LineEditor*> editor_;
    struct sigaction previousStop_ = {};
    struct sigaction previousQuit_ = {};
    SignalWatcher watcher_;
};

}  // namespace tracker::shell
