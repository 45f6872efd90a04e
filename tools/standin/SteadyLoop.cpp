/*
 * Reruns `loop` after each exception, calling `mend` before every rerun but not before the first
 * run.
 */
#include "standin/SteadyLoop.h"

namespace tracker::standin {

void runSteadily(const std::function<void()>& loop, const std::function<void()>& mend) {
    for (bool failed = false;;) {
        try {
            if (failed) mend();
            failed = false;
            loop();
            return;
        } catch (...) {
            failed = true;
        }
    }
}

}  // namespace tracker::standin
