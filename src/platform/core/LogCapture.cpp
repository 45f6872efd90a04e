/*
 * Swaps in a sink that appends each line under mutex_, and puts the previous sink back on
 * destruction.
 */
#include "platform/core/LogCapture.h"

namespace platform {

LogCapture::LogCapture() {
    previous_ = setLogSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Each line ends with a newline, the last included; with no lines the text is empty.
std::string LogCapture::text() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
