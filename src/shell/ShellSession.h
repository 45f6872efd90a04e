#pragma once

#include <string>

#include "shell/EndSignals.h"

namespace platform {
class RunLoop;
}

namespace tracker::shell {

class ConsoleShell;
class InputLines;
class ProgramEnd;

// The program's session at the console: the commands of the input go to the shell until quit,
// the end of the input, SIGINT, SIGTERM or SIGHUP asks for the end, and then the program ends as
// ProgramEnd does. While the session lives, those signals ask for the end.
class ShellSession {
public:
    ShellSession(ConsoleShell& shell, InputLines& lines, ProgramEnd& end);

    // A piped script: each command runs on this thread as it is read, so that the loop runs only
    // under commands and a script reads the same each run. The exit status.
    int runScript();
    // A person at a terminal: lines are read on a thread of their own, so that answers and timers
    // keep arriving on the loop while nobody types, and a second quit reaches the end's wait.
    // The exit status.
    int runAtTerminal(platform::RunLoop& loop);

private:
    // Main loop: a line typed at the terminal.
    void typed(const std::string& line);

    ConsoleShell& shell_;
    InputLines& lines_;
    ProgramEnd& end_;
    EndSignals signals_;
};

}  // namespace tracker::shell
