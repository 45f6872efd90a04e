/*
 * Hands keys from a watcher thread to the loop one batch at a time: the thread waits for input,
 * posts onKeys, then sleeps on the shared Turns until taken() clears waiting or the destructor
 * sets over.
 */
#include "shell/TerminalKeys.h"

#include <utility>

#include "platform/core/RunLoop.h"
#include "shell/InputLines.h"

namespace tracker::shell {

TerminalKeys::TerminalKeys(platform::RunLoop& loop, InputLines& input, std::function<void()> onKeys)
    : input_(input), turns_(std::make_shared<Turns>()) {
    turns_->onKeys = std::move(onKeys);
    // Turns is shared with the thread and each post, so a post run after destruction finds over
    // set rather than freed memory.
    watcher_ = std::thread([&loop, &input, turns = turns_] {
        std::unique_lock lock(turns->mutex);
        while (!turns->over) {
            lock.unlock();
            const bool keys = input.awaitInput();
            lock.lock();
            if (!keys && input.ended()) return;
            // A wake (a signal's) only cuts this look short.
            if (!keys || turns->over) continue;
            turns->waiting = true;
            // Read on the loop's thread, as is `over` there.
            loop.post([turns] {
                if (!turns->over) turns->onKeys();
            });
            turns->taken.wait(lock, [&turns] { return !turns->waiting || turns->over; });
        }
    });
}

TerminalKeys::~TerminalKeys() {
    {
        const std::lock_guard lock(turns_->mutex);
        turns_->over = true;
    }
    turns_->taken.notify_one();
    // Cuts short an awaitInput under way, so join does not wait for a key.
    input_.wake();
    watcher_.join();
}

void TerminalKeys::taken() {
    {
        const std::lock_guard lock(turns_->mutex);
        turns_->waiting = false;
    }
    turns_->taken.notify_one();
}

}  // namespace tracker::shell
