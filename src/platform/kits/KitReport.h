#pragma once

#include <functional>
#include <string_view>

namespace platform::kits {

// What a stand-in kit did in place of the phone ("phone: call 10086"), one line for the person
// driving the program. The front end that shows the screens sets the sink, so the lines join
// what it prints; with no sink they go to the log.
using KitReportSink = std::function<void(std::string_view line)>;

void reportKitAction(std::string_view line);

// Replaces where the lines go and returns the previous sink; an empty sink means the log.
KitReportSink setKitReportSink(KitReportSink sink);

}  // namespace platform::kits
