#pragma once

#include <string_view>

namespace tracker::shell {

// The lines typed in this run, for the line editor to recall (Up, Ctrl-P, Ctrl-R): readline's
// history while this lives, kept in memory only. A line goes in as it was left on the screen, so
// a password in it stays dots.
class RunHistory {
public:
    RunHistory();
    ~RunHistory();
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    // An empty line, or one that repeats the last, is not kept.
    void add(std::string_view line);
};

}  // namespace tracker::shell
