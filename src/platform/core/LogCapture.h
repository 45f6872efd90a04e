#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

// Collects the log lines written while it lives (tests), then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // All lines joined with newlines.
    std::string text() const;
    // Forgets the lines so far, for a test going through cases.
    void clear();

private:
    LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace platform
