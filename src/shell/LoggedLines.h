#pragma once

#include <thread>

#include "shell/InputLines.h"

namespace tracker::shell {

// The lines another process writes to a descriptor (the stand-in service's notes), each logged
// as a line of the program's own log as it comes: at a terminal it goes above the line typed.
// Read on a thread of its own until the descriptor's end or this goes.
class LoggedLines {
public:
    explicit LoggedLines(int fd);
    ~LoggedLines();
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

private:
    InputLines lines_;
    std::thread reader_;
};

}  // namespace tracker::shell
