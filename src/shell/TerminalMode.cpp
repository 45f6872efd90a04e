#include "shell/TerminalMode.h"

#include <termios.h>

#include <csignal>

namespace tracker::shell {

namespace {

// Set before the fd that makes them count, and read by signal handlers.
termios found = {};
termios editing = {};
volatile std::sig_atomic_t foundFd = -1;
volatile std::sig_atomic_t editingFd = -1;

}  // namespace

TerminalMode::TerminalMode(int fd) {
    if (tcgetattr(fd, &found) == 0) foundFd = fd;
}

TerminalMode::~TerminalMode() {
    editingFd = -1;
    foundFd = -1;
}

void TerminalMode::keepEditing() {
    if (foundFd >= 0 && tcgetattr(foundFd, &editing) == 0) editingFd = foundFd;
}

void TerminalMode::restoreFound() {
    // At once: a terminal stopped by Ctrl-S never drains.
    if (foundFd >= 0) tcsetattr(foundFd, TCSANOW, &found);
}

bool TerminalMode::restoreEditing() { return editingFd >= 0 && tcsetattr(editingFd, TCSANOW, &editing) == 0; }

}  // namespace tracker::shell
