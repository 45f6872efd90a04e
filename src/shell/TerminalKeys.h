#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
class RunLoop;
}

namespace tracker::shell {

class InputLines;

// Tells the main loop when keys typed at the terminal wait to be read, so that the loop reads
// them while it also runs answers and timers: a thread of its own watches the input and, each
// time keys wait, posts `onKeys` and looks again only once told they were taken.
class TerminalKeys {
public:
    TerminalKeys(platform::RunLoop& loop, InputLines& input, std::function<void()> onKeys);
    // Stops watching; a post still on its way does nothing.
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // Main loop: the keys waiting were read.
    void taken();

private:
    struct Turns {
        std::function<void()> onKeys;
        std::mutex mutex;
        std::condition_variable taken;
        bool waiting = false;
        bool over = false;
    };

    InputLines& input_;
    std::shared_ptr<Turns> turns_;
    std::thread watcher_;
};

}  // namespace tracker::shell
