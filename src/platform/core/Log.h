#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The system's trace lines: plain text, one line per call, to stderr unless a sink is set.
// The logger takes text only; a Secret has no conversion to text, so it cannot reach here.
using LogSink = std::function<void(std::string_view line)>;

void log(std::string_view line);

// Replaces where lines go and returns the previous sink; an empty sink means stderr.
LogSink setLogSink(LogSink sink);

}  // namespace platform
