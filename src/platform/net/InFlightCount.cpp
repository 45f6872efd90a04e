/*
 * Counts one request in flight until the last copy of its hold goes.
 */
#include "platform/net/InFlightCount.h"

namespace platform::net {

InFlightCount::Hold InFlightCount::hold() {
    ++*count_;
    return Hold(count_.get(), [count = count_](const void*) { --*count; });
}

}  // namespace platform::net
