/*
 * Splits the bytes of a file descriptor into lines. next() takes lines from buffer_ and calls
 * fill() when none is complete. fill() waits in awaitInput() on both the input and a wake pipe, so
 * a wake() from another thread ends the wait with no line. Once the input ends or poll fails,
 * ended_ is set and a last line without a newline is returned once.
 */
#include "shell/InputLines.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tracker::shell {

InputLines::InputLines(int fd) : fd_(fd) {
    int ends[2];
    // If the pipe cannot be made, both ends stay -1; poll skips a negative descriptor, so waits
    // can then not be cut short.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = ends[0];
        wakeWrite_ = ends[1];
    }
}

InputLines::~InputLines() {
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void InputLines::wake() {
    const char byte = 0;
    // A full pipe already wakes the reader.
    [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
}

std::optional<std::string> InputLines::next() {
    for (;;) {
        const auto newline = buffer_.find('\n', scanned_);
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            scanned_ = 0;
            // The newline that ends an overlong line is consumed here without handing on its tail.
            if (!std::exchange(dropping_, false)) return line;
            continue;
        }
        if (dropping_) {
            buffer_.clear();
        } else if (buffer_.size() > kMostLineBytes) {
            // For example, a 9000-byte line with no newline yet is handed on as its first 8193
            // bytes, and the rest is dropped.
            std::string head = buffer_.substr(0, kMostLineBytes + 1);
            buffer_.clear();
            dropping_ = true;
            scanned_ = 0;
            return head;
        }
        scanned_ = buffer_.size();
        if (ended_) {
            scanned_ = 0;
            dropping_ = false;
            if (buffer_.empty()) return std::nullopt;
            return std::exchange(buffer_, {});
        }
        if (!fill() && !ended_) return std::nullopt;
    }
}

bool InputLines::awaitInput() {
    pollfd watched[] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    while (poll(watched, 2, -1) < 0) {
        if (errno != EINTR) {
            ended_ = true;
            return false;
        }
    }
    if (watched[1].revents & POLLIN) {
        char byte = 0;
        // Only one byte is drained per wake, so any further wake() bytes still cut short the next
        // wait.
        [[maybe_unused]] const auto drained = read(wakeRead_, &byte, 1);
        return false;
    }
    return true;
}

bool InputLines::fill() {
    if (!awaitInput()) return false;
    char chunk[4096];
    ssize_t got = 0;
    do {
        got = read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

}  // namespace tracker::shell
