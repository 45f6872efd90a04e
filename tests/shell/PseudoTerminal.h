#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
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

namespace tracker::shell {

// A terminal of 80 x 24 for the program under test (in() and out() are its side) that the test
// types on, keeping what it shows as lines: text, the carriage return, the line feed, the erase
// to the line's end and the cursor's moves along the line count in bytes; other control sequences
// are dropped.
class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{24, 80, 0, 0};
        EXPECT_EQ(openpty(&typed_, &shown_, nullptr, nullptr, &size), 0);
        EXPECT_EQ(pipe(hangUp_), 0);
        in_ = fdopen(dup(shown_), "r");
        out_ = fdopen(dup(shown_), "w");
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
    std::FILE* out() const { return out_; }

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
        for (std::size_t i = 0; i < lines_.size(); ++i) text += (i ? "\n" : "") + lines_[i];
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
            // The erase, and the cursor's moves along the line: ESC [ N C forward, ESC [ N D back.
            const std::size_t count = sequence_.size() > 3 ? std::stoul(sequence_.substr(2)) : 1;
            if (c == 'K') lines_.back().resize(std::min(column_, lines_.back().size()));
            if (c == 'C') column_ += count;
            if (c == 'D') column_ -= std::min(count, column_);
            sequence_.clear();
        } else if (c == '\x1b') {
            sequence_ = c;
        } else if (c == '\r') {
            column_ = 0;
        } else if (c == '\n') {
            lines_.emplace_back();
            column_ = 0;
        } else if (c == '\b') {
            if (column_ > 0) --column_;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            auto& line = lines_.back();
            if (column_ < line.size()) {
                line[column_] = c;
            } else {
                line.resize(column_, ' ');
                line += c;
            }
            ++column_;
        }
    }

    int typed_ = -1;
    int shown_ = -1;
    int hangUp_[2] = {-1, -1};
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_{1};
    std::size_t column_ = 0;
    std::string sequence_;
};

}  // namespace tracker::shell
