#pragma once

#include <functional>

namespace tracker::standin {

// Runs `loop` until it returns, whatever it throws (an allocation inside the event library fails
// before any handler of ours could catch it). After each failure `mend` makes good what the failure
// may have cut short, and the loop runs on.
void runSteadily(const std::function<void()>& loop, const std::function<void()>& mend);

}  // namespace tracker::standin
