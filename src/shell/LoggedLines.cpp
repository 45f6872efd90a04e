/*
 * A reader thread logs each line until next() yields none; destruction wakes the reader, then
 * joins it.
 */
#include "shell/LoggedLines.h"

#include "platform/core/Log.h"

namespace tracker::shell {

LoggedLines::LoggedLines(int fd) : lines_(fd) {
    reader_ = std::thread([this] {
        while (const auto line = lines_.next()) platform::log(*line);
    });
}

LoggedLines::~LoggedLines() {
    lines_.wake();
    reader_.join();
}

}  // namespace tracker::shell
