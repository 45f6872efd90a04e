#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

namespace tracker::shell {

// The lines of the program's input, read from a file descriptor so that a wait for the next one
// can be cut short from another thread (a signal that ends the program while nobody types).
// A line is held to kMostLineBytes: one longer is handed on as its first kMostLineBytes + 1 bytes
// as soon as it passes the cap, and the rest of it is dropped as it comes.
class InputLines {
public:
    // Far above any command; what a line without an end may cost.
    static constexpr std::size_t kMostLineBytes = 8 * 1024;

    explicit InputLines(int fd);
    ~InputLines();
    InputLines(const InputLines&) = delete;
    InputLines& operator=(const InputLines&) = delete;

    // The next line, without its newline; none at the end of the input or when woken.
    std::optional<std::string> next();
    // Whether the input has ended (rather than a wake cutting the wait short).
    bool ended() const { return ended_; }
    // Makes the next() or awaitInput() under way, or else the coming one, return none at once.
    // Any thread.
    void wake();
    // Waits until the input has something to read (or has ended), for a reader of its own (a
    // terminal's line editor); false when woken.
    bool awaitInput();

private:
    // Reads what the input has; false at its end or when woken.
    bool fill();

    int fd_;
    // What wake() writes to and next() waits on beside the input.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string buffer_;
    // How much of buffer_ holds no line end: a search goes on from there.
    std::size_t scanned_ = 0;
    // The rest of a line past the cap is being dropped, up to its end.
    bool dropping_ = false;
    std::atomic<bool> ended_ = false;
};

}  // namespace tracker::shell
