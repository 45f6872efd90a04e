#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>

namespace support {

// The input of a program under test: a pipe the test writes the user's lines into and may close.
struct InputPipe {
    InputPipe() { EXPECT_EQ(pipe(ends), 0); }
    ~InputPipe() {
        closeWriting();
        close(ends[0]);
    }
    InputPipe(const InputPipe&) = delete;
    InputPipe& operator=(const InputPipe&) = delete;

    int reading() const { return ends[0]; }
    void write(const std::string& text) const {
        ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeWriting() {
        if (ends[1] >= 0) close(std::exchange(ends[1], -1));
    }

    int ends[2] = {-1, -1};
};

// Output that calls `onFlush` (once) when its stream is flushed: the program's end flushes once
// it has said what it waits for, and a test lets an answer or a second request come then.
class FlushHookBuffer : public std::stringbuf {
public:
    std::function<void()> onFlush;

protected:
    int sync() override {
        if (auto hook = std::exchange(onFlush, {})) hook();
        return std::stringbuf::sync();
    }
};

}  // namespace support
