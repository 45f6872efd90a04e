/*
 * Moving hands over the cancel function and empties the source, so only one Observation cancels.
 * Assigning cancels what the target held first.
 */
#include "platform/core/Observation.h"

#include <utility>

namespace platform {

Observation::Observation(Observation&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}

Observation& Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        reset();
        cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
}

void Observation::reset() {
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
}

}  // namespace platform
