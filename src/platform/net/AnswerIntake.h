#pragma once

#include <functional>

#include "platform/net/Http.h"

namespace platform::net {

// Runs `take`, which takes an answer in: reads it and hands it to what waits for it. An answer
// that needs more memory than is left is a failed answer: when `take` runs out of memory, `fail`
// runs instead with a TooLarge error, as for an answer past the transport's limit. Running out
// again in `fail` is left to the run loop.
void takeAnswer(const std::function<void()>& take, const std::function<void(Error)>& fail);

}  // namespace platform::net
