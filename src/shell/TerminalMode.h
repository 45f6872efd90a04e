#pragma once

namespace tracker::shell {

// The terminal's mode as the program found it, and as the line editor sets it: what a stop, a
// quit or an end that cannot wait for the main thread puts back, and what a continue sets again.
// One at a time in the process.
class TerminalMode {
public:
    // Keeps the mode of the terminal `fd` as found.
    explicit TerminalMode(int fd);
    // Nothing is put back any more.
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // Keeps the terminal's mode now as the editor's.
    void keepEditing();

    // Any thread, a signal handler too: the terminal as found, when there is one.
    static void restoreFound();
    // Any thread, a signal handler too: the editor's mode again; false when there is none, or no
    // terminal any more (it was closed).
    static bool restoreEditing();
};

}  // namespace tracker::shell
