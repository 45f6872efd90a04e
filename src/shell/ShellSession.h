#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "shell/SignalWatcher.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

class ConsoleShell;
class InputLines;
class LineEditor;
class ProgramEnd;
class TerminalKeys;

// The program's session at the console: the commands of the input go to the shell until quit,
// the end of the input, SIGINT, SIGTERM or SIGHUP asks for the end, and then the program ends as
// ProgramEnd does. While the session lives, those signals ask for the end.
class ShellSession {
public:
    // The exit status when every change was held but a command was refused: a script that went
    // wrong is told from one that did what it said.
    static constexpr int kCommandRefused = 2;

    ShellSession(ConsoleShell& shell, InputLines& lines, ProgramEnd& end);

    // A piped script: each command runs on this thread as it is read, so that the loop runs only
    // under commands and a script reads the same each run. The exit status.
    int runScript();
    // A person at a terminal, typing into the editor: keys are watched on a thread of their own,
    // so that answers and timers keep arriving on the loop while nobody types, and a second quit
    // reaches the end's wait. What they change is told as they come, above the line typed, and so
    // are the log's lines. `type FIELD` alone on a password field asks for its text as a secret.
    // The exit status.
    int runAtTerminal(platform::RunLoop& loop, LineEditor& editor);

private:
    // What shows while the shell waits for a command.
    static constexpr const char* kPrompt = "> ";
    // How long the loop waits for an answer before it looks at its timers again.
    static constexpr std::chrono::milliseconds kGlance{50};
    // How long an end at once waits for the main thread, which a write nobody reads may hold,
    // before it ends the program without it.
    static constexpr std::chrono::seconds kAtOnceGrace{1};

    // The program's status: the end's when it names a change the service may not hold, else
    // kCommandRefused when any command was refused.
    int finalStatus(int endStatus) const;
    // The signals' thread: asked again, the end comes at once even with the main thread held.
    void endAtOnceWithoutWaiting();
    // Main loop: the run has ended; an end at once has nothing more to do.
    int over(int status);
    // Main loop: reads the keys waiting, unless a command runs; they wait for its end then.
    void readKeys();
    // Main loop: a line typed at the terminal.
    void typed(std::string line);

    ConsoleShell& shell_;
    InputLines& lines_;
    ProgramEnd& end_;
    // SIGINT, SIGTERM and SIGHUP ask for the end.
    SignalWatcher signals_;
    // At a terminal.
    LineEditor* editor_ = nullptr;
    TerminalKeys* keys_ = nullptr;
    bool keysWaiting_ = false;
    bool running_ = false;
    // The command that waits for the secret being typed, without its text.
    std::optional<std::string> secretFor_;
    std::mutex overMutex_;
    std::condition_variable overChanged_;
    bool over_ = false;
};

}  // namespace tracker::shell
