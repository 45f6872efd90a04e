#pragma once

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "shell/TerminalColumns.h"

namespace tracker::shell {

// A terminal of 80 x 24 for the program under test (in() and out() are its side) that the test
// types on, keeping what it shows as lines: text in the columns it takes (two for a wide
// character), the carriage return, the line feed, the erases to the line's and the screen's end,
// the cursor's moves along the line and up; other control sequences are dropped. Rows wrap once
// the test has set the window's width.
class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{24, 80, 0, 0};
        EXPECT_EQ(openpty(&typed_, &shown_, nullptr, nullptr, &size), 0);
        // A program started on the terminal holds no master side of it: closing ours hangs it up.
        fcntl(typed_, F_SETFD, FD_CLOEXEC);
        fcntl(shown_, F_SETFD, FD_CLOEXEC);
        EXPECT_EQ(pipe2(hangUp_, O_CLOEXEC), 0);
        in_ = fdopen(fcntl(shown_, F_DUPFD_CLOEXEC, 0), "r");
        out_ = fdopen(fcntl(shown_, F_DUPFD_CLOEXEC, 0), "w");
        reader_ = std::thread([this] { readShown(); });
    }
    ~PseudoTerminal() {
        std::fclose(in_);
        std::fclose(out_);
        close(shown_);
        // The master's reads end once the terminal has no other side.
        if (reader_.joinable()) reader_.join();
        if (typed_ >= 0) close(typed_);
        close(hangUp_[0]);
        close(hangUp_[1]);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    std::FILE* in() const { return in_; }
    // The program's side, to open as a session's terminal.
    std::string name() const { return ttyname(shown_); }
    // Its mode now.
    termios mode() const {
        termios now = {};
        EXPECT_EQ(tcgetattr(shown_, &now), 0);
        return now;
    }
    std::FILE* out() const { return out_; }

    // The window takes `columns`: the program is told as a terminal tells it (SIGWINCH, which the
    // test raises itself, as it is not the terminal's job), and longer rows wrap from now on.
    void resize(unsigned short columns) {
        const winsize size{24, columns, 0, 0};
        ASSERT_EQ(ioctl(typed_, TIOCSWINSZ, &size), 0);
        const std::lock_guard lock(mutex_);
        columns_ = columns;
    }

    // The terminal closes, as a closed window's does: its master side goes, which hangs it up.
    void hangUp() {
        ASSERT_EQ(write(hangUp_[1], "x", 1), 1);
        reader_.join();
    }

    void type(std::string_view keys) const {
        ASSERT_EQ(write(typed_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits, at most a bound, until the screen ends with `text` where the cursor stands.
    bool showsAtCursor(std::string_view text) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return screenLocked().ends_with(text); });
    }
    // Waits, at most a bound, until the screen is the text; the screen as it then is.
    std::string screenOnceItIs(std::string_view text) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return screenLocked() == text; });
        return screenLocked();
    }

private:
    std::string screenLocked() const {
        std::string text;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) text += '\n';
            for (const auto& column : lines_[i]) text += column;
        }
        return text;
    }

    // Until the terminal has no other side, or hangs up: the master is closed by the thread that
    // reads it, as a read under way would hold it open.
    void readShown() {
        char chunk[1024];
        pollfd watched[] = {{typed_, POLLIN, 0}, {hangUp_[0], POLLIN, 0}};
        for (;;) {
            if (poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (watched[1].revents & POLLIN) break;
            const auto got = read(typed_, chunk, sizeof chunk);
            if (got <= 0) return;
            const std::lock_guard lock(mutex_);
            for (const char c : std::string_view(chunk, static_cast<std::size_t>(got))) take(c);
            changed_.notify_all();
        }
        close(std::exchange(typed_, -1));
    }

    void take(char c) {
        if (!sequence_.empty()) {
            sequence_ += c;
            const bool ends = sequence_.size() == 2 ? c != '[' : (c >= 0x40 && c <= 0x7e);
            if (!ends) return;
            // The erases, and the cursor's moves: ESC [ N C forward, ESC [ N D back, ESC [ N A up.
            const bool counted = sequence_.size() > 3 && std::isdigit(static_cast<unsigned char>(sequence_[2]));
            const std::size_t count = counted ? std::stoul(sequence_.substr(2)) : 1;
            auto& line = lines_[row_];
            if (c == 'K' || c == 'J') line.resize(std::min(column_, line.size()));
            if (c == 'J') lines_.resize(row_ + 1);
            if (c == 'C') column_ += count;
            if (c == 'D') column_ -= std::min(count, column_);
            if (c == 'A') row_ -= std::min(count, row_);
            sequence_.clear();
        } else if (!character_.empty() || static_cast<unsigned char>(c) >= 0x80) {
            character_ += c;
            const auto lead = static_cast<unsigned char>(character_[0]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (character_.size() < length) return;
            put(std::exchange(character_, {}));
        } else if (c == '\x1b') {
            sequence_ = c;
        } else if (c == '\r') {
            column_ = 0;
        } else if (c == '\n') {
            nextRow();
        } else if (c == '\b') {
            if (column_ > 0) --column_;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            put(std::string(1, c));
        }
    }

    // A character at the cursor, in the columns it takes; past the window's width it goes on the
    // next row, as a terminal wraps.
    void put(const std::string& character) {
        const std::size_t width = std::max<std::size_t>(terminalColumns(character), 1);
        if (columns_ > 0 && column_ + width > columns_) nextRow();
        auto& line = lines_[row_];
        if (line.size() < column_ + width) line.resize(column_ + width, " ");
        line[column_] = character;
        // The second column of a wide character shows nothing of its own.
        for (std::size_t i = 1; i < width; ++i) line[column_ + i].clear();
        column_ += width;
    }

    void nextRow() {
        if (++row_ == lines_.size()) lines_.emplace_back();
        column_ = 0;
    }

    int typed_ = -1;
    int shown_ = -1;
    int hangUp_[2] = {-1, -1};
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Each row's columns, each holding its character's bytes.
    std::vector<std::vector<std::string>> lines_{1};
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    // The window's width, once set: rows longer wrap.
    std::size_t columns_ = 0;
    std::string sequence_;
    std::string character_;
};

}  // namespace tracker::shell
