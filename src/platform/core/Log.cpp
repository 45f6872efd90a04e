#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void log(std::string_view line) {
    // Network workers log too; the lock keeps their lines whole.
    std::lock_guard lock(logMutex());
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    std::swap(currentSink(), sink);
    return sink;
}

}  // namespace platform
